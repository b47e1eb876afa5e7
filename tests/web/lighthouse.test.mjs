// Lighthouse (npm lighthouse, pinned) on the served page, at its mobile
// profile (a CPU slowed 4 times, 1.6 Mbit/s, 150 ms round trips, its own
// simulated throttling): the accessibility score must be 100; the performance
// score and its timings are printed, never asserted.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";

import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";

import { serve, siteDir } from "./support.mjs";

let server;
let chrome;

function chromiumPath() {
    for (const folder of (process.env.PATH ?? "").split(path.delimiter)) {
        for (const name of ["chromium", "chromium-browser"]) {
            if (folder && existsSync(path.join(folder, name))) {
                return path.join(folder, name);
            }
        }
    }
    return undefined;
}

before(async () => {
    server = await serve(siteDir);
    const chromeFlags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking"];
    if (process.getuid?.() === 0) {
        chromeFlags.push("--no-sandbox");
    }
    chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags, logLevel: "silent" });
});

after(async () => {
    await chrome?.kill();
    await new Promise((resolve) => server?.close(resolve) ?? resolve());
});

// The served page, and the one-file page served (which needs no second round
// trip for its scripts and its WebAssembly).
for (const page of ["index.html", "pelixar.html"]) {
    test(`Lighthouse's accessibility score for ${page} is 100 at its mobile profile`, async (t) => {
        const url = `http://127.0.0.1:${server.address().port}/${page === "index.html" ? "" : page}`;
        const { lhr } = await lighthouse(url, {
            port: chrome.port,
            output: "json",
            logLevel: "error",
            onlyCategories: ["accessibility", "performance"],
        });
        const { throttling, throttlingMethod } = lhr.configSettings;
        t.diagnostic(
            `${page}: Lighthouse ${lhr.lighthouseVersion}, ${lhr.configSettings.formFactor}, ${throttlingMethod} ` +
                `throttling: ${throttling.cpuSlowdownMultiplier}x CPU, ${throttling.throughputKbps} kbit/s, ` +
                `${throttling.rttMs} ms round trip`,
        );
        for (const [name, category] of Object.entries(lhr.categories)) {
            t.diagnostic(`${page}: ${name} ${Math.round(category.score * 100)}`);
        }
        // The key panel's labels, which come with the title's first frame, are
        // the largest contentful paint on a phone.
        for (const audit of ["first-contentful-paint", "speed-index", "largest-contentful-paint", "interactive"]) {
            t.diagnostic(`${page}: ${lhr.audits[audit].title} ${lhr.audits[audit].displayValue}`);
        }
        const failing = Object.values(lhr.audits)
            .filter((audit) => audit.scoreDisplayMode === "binary" && audit.score === 0)
            .map((audit) => audit.id);
        assert.equal(lhr.categories.accessibility.score, 1, `failing audits: ${failing.join(", ")}`);
    });
}

// Figures of the page, printed as the tests' diagnostics and never asserted
// on time: the site's sizes, and how long the title screen takes to show on a
// phone as Lighthouse's mobile profile makes one (a CPU 4 times slower, 1.6
// Mbit/s, 150 ms round trips), served cold, from the service worker's cache,
// and as the one-file page from the disk. The CPU and the network are slowed
// through Chromium's DevTools protocol, the network in two ways: each request
// waiting one round trip of the profile, and with the values Lighthouse
// itself gives the protocol for that profile (each request waits 3.75 round
// trips, for the connection's own, at 90% of the profile's throughput).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { browserForFile, siteDir, waitUntilIdle } from "./support.mjs";

const phone = { viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };
const cpuSlowdown = 4;
const kbps = 1024 / 8; // bytes a second
const slowNetworks = [
    ["a round trip for each request", { latency: 150, downloadThroughput: 1.6 * 1024 * kbps, uploadThroughput: 750 * kbps }],
    ["Lighthouse's own values", { latency: 150 * 3.75, downloadThroughput: 1.6 * 1024 * 0.9 * kbps, uploadThroughput: 750 * 0.9 * kbps }],
];

const harness = browserForFile();

// Slows the page's CPU, and its network unless offline is asked.
async function throttle(page, network) {
    const session = await page.context().newCDPSession(page);
    await session.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
    if (network) {
        await session.send("Network.enable");
        await session.send("Network.emulateNetworkConditions", network);
    }
    return session;
}

// From the navigation's start to the title screen's first frame, in ms.
async function titleShownMs(page) {
    await waitUntilIdle(page);
    return Math.round(await page.evaluate(() => pelixarPage.startUpMs));
}

test("the site's sizes", (t) => {
    for (const name of ["pelixar.html", "pelixar-core.wasm", "pelixar-core.js", "page.js", "index.html"]) {
        const data = readFileSync(path.join(siteDir, name));
        t.diagnostic(`${name}: ${data.length} bytes, ${gzipSync(data, { level: 9 }).length} gzipped`);
    }
});

for (const [name, network] of slowNetworks) {
    test(`the title's first frame on a phone served cold, ${name}`, async (t) => {
        const context = await harness.browser.newContext({ ...phone, serviceWorkers: "block" });
        const page = await context.newPage();
        await throttle(page, { offline: false, ...network });
        await page.goto(harness.siteUrl);
        const cold = await titleShownMs(page);
        t.diagnostic(
            `served cold, ${cpuSlowdown}x CPU slowdown, 1.6 Mbit/s, 150 ms round trip (${name}, ` +
                `${network.latency} ms a request): title shown after ${cold} ms`,
        );
        await context.close();
    });
}

test("the title's first frame on a phone from the service worker's cache and from a file", async (t) => {
    const context = await harness.browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
        }
    });
    await throttle(page, null);
    await context.setOffline(true);
    await page.reload();
    const kept = await titleShownMs(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
    t.diagnostic(`from the service worker's cache, ${cpuSlowdown}x CPU slowdown: title shown after ${kept} ms`);
    await context.close();

    const fileContext = await harness.browser.newContext({ ...phone, offline: true });
    const filePage = await fileContext.newPage();
    await throttle(filePage, null);
    await filePage.goto(pathToFileURL(path.join(siteDir, "pelixar.html")).href);
    const fromFile = await titleShownMs(filePage);
    t.diagnostic(`pelixar.html from the disk, ${cpuSlowdown}x CPU slowdown: title shown after ${fromFile} ms`);
    await fileContext.close();
});

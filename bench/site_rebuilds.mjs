// The served page while the site is built again: the web build runs REBUILDS
// times (5 by default), each with another author line, so that the lesson's
// WebAssembly and its JavaScript change, while headless Chromium loads the
// page served by the class server again and again, each load in a fresh
// browser context with its service worker allowed, until both the rebuilds
// and LOADS loads (100 by default) are done. A load passes when the title
// shows within 20 s, no file is refused, and every file of the page comes from
// one build's folder. It prints the loads, those that failed, and how many
// builds the loads saw; it exits 1 when a load failed.
//
//   node bench/site_rebuilds.mjs [LOADS] [REBUILDS]
//
// Needs build-web/ and build-web-cmake/ (scripts/web), the browser tests' npm
// packages (tests/web) and chromium on PATH. The last build puts back the
// author line scripts/web builds with.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "../tests/web/node_modules/playwright-core/index.mjs";
import { serve, watchBuilds } from "../tests/web/support.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const site = path.join(root, "build-web");
const buildFolder = path.join(root, "build-web-cmake");
const wantedLoads = Number(process.argv[2] ?? 100);
const wantedRebuilds = Number(process.argv[3] ?? 5);
const defaultAuthorLine = "GRUPPO PELIXAR";

// Runs the command quietly; what it wrote is shown when it fails.
function run(command, args) {
    return new Promise((resolve, reject) => {
        const child = spawn(command, args, { cwd: root, stdio: ["ignore", "pipe", "pipe"] });
        let output = "";
        child.stdout.on("data", (data) => (output += data));
        child.stderr.on("data", (data) => (output += data));
        child.once("exit", (status) =>
            status === 0 ? resolve() : reject(new Error(`${command} ${args.join(" ")}: ${status}\n${output}`)),
        );
    });
}

async function rebuild(authorLine) {
    await run("cmake", ["--preset", "web", `-DPELIXAR_AUTHOR_LINE=${authorLine}`]);
    await run("cmake", ["--build", "--preset", "web", "-j", "4"]);
}

// One load: null when it passed, else why it failed; the build it saw.
async function load(browser, url) {
    const context = await browser.newContext({ viewport: { width: 1000, height: 600 } });
    const page = await context.newPage();
    const { versions, refused } = watchBuilds(page);
    let failure = null;
    try {
        await page.goto(url);
        await page.waitForFunction(
            () => window.pelixarPage?.status === "failed" || (window.pelixarPage?.frames ?? 0) > 0,
            null,
            { timeout: 20000 },
        );
        const status = await page.evaluate(() => window.pelixarPage.status);
        if (status === "failed") {
            failure = "the page could not start";
        } else if (refused.length > 0) {
            failure = `refused: ${refused.join(", ")}`;
        } else if (versions.size !== 1) {
            failure = `files of ${versions.size} builds: ${[...versions].join(", ")}`;
        }
    } catch (error) {
        failure = String(error);
    }
    await context.close();
    return { failure, version: [...versions][0] };
}

async function main() {
    if (!existsSync(path.join(site, "index.html")) || !existsSync(path.join(buildFolder, "CMakeCache.txt"))) {
        console.error("site_rebuilds: build the page first (scripts/web)");
        process.exit(2);
    }
    const server = await serve(site);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const executablePath = ["chromium", "chromium-browser"]
        .flatMap((name) => (process.env.PATH ?? "").split(path.delimiter).map((folder) => path.join(folder, name)))
        .find((candidate) => existsSync(candidate));
    const browser = await chromium.launch({
        executablePath,
        headless: true,
        args: ["--disable-gpu", "--no-first-run", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
    });
    let rebuilds = 0;
    let loads = 0;
    let building = true;
    const builds = (async () => {
        while (rebuilds < wantedRebuilds || loads < wantedLoads) {
            await rebuild(`PROVA ${rebuilds + 1}`);
            rebuilds++;
        }
        building = false;
    })();
    const failures = [];
    const seen = new Set();
    const started = performance.now();
    while (building) {
        const { failure, version } = await load(browser, url);
        loads++;
        if (version) {
            seen.add(version);
        }
        if (failure) {
            failures.push(`load ${loads}: ${failure}`);
        }
    }
    await builds;
    const seconds = ((performance.now() - started) / 1000).toFixed(0);
    await browser.close();
    await new Promise((resolve) => server.close(resolve));
    await rebuild(defaultAuthorLine);
    console.log(
        `site rebuilds: ${loads} page loads during ${rebuilds} rebuilds in ${seconds} s, ` +
            `${seen.size} builds seen, ${failures.length} loads failed`,
    );
    for (const failure of failures) {
        console.log(`  ${failure}`);
    }
    process.exit(failures.length === 0 ? 0 : 1);
}

await main();

// The site beyond the page itself, in headless Chromium: the one-file
// pelixar.html opened from the disk, the served page started again with no
// network after a first visit, the page under the class server's
// Content-Security-Policy, and keys typed while the lesson still loads.
// Each test notes how long the title screen took to show after navigation.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { cp, mkdir, readdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

import {
    assertCanvasShows,
    browserForFile,
    intoAreas,
    pageState,
    serve,
    siteDir,
    typeKeys,
    viewport,
    waitUntilIdle,
    watchBuilds,
    watchConsole,
} from "./support.mjs";

const webSource = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web");
const serviceWorkerTemplate = path.join(webSource, "service-worker.js");

const harness = browserForFile();

// A build's stage as the web build leaves it before it is published: the
// built site's files, with the page as web/ holds it, changed by `change`.
async function stageOf(name, change = (text) => text) {
    const stage = path.join(harness.scratch, name);
    await mkdir(stage);
    for (const entry of await readdir(siteDir, { withFileTypes: true })) {
        if (entry.isFile() && !entry.name.startsWith("index.html")) {
            await cp(path.join(siteDir, entry.name), path.join(stage, entry.name), { preserveTimestamps: true });
        }
    }
    await writeFile(path.join(stage, "index.html"), change(await readFile(path.join(webSource, "index.html"), "utf8")));
    for (const [step, ...settings] of [["finish_site.py", serviceWorkerTemplate], ["compress_site.py"]]) {
        const done = spawnSync("python3", [path.join(webSource, step), stage, ...settings]);
        assert.equal(done.status, 0, String(done.stderr));
    }
    return stage;
}

function publish(stage, site) {
    const done = spawnSync("python3", [path.join(webSource, "publish_site.py"), stage, site]);
    assert.equal(done.status, 0, String(done.stderr));
}

// The page waits until its service worker has kept the site and controls it.
async function awaitServiceWorker(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
        }
    });
}

test("pelixar.html opened from a file shows the title and answers a typed line", async (t) => {
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1, offline: true });
    const page = await context.newPage();
    const { errors } = watchConsole(page);
    await page.goto(pathToFileURL(path.join(siteDir, "pelixar.html")).href);
    await waitUntilIdle(page);
    t.diagnostic(`one file: title shown ${Math.round((await pageState(page)).startUpMs)} ms after navigation`);
    await assertCanvasShows(page, harness.scratch, "");
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, harness.scratch, intoAreas);
    assert.deepEqual(errors, []);
    await context.close();
});

test("after a first visit the served page starts and plays with no network", async (t) => {
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const { errors } = watchConsole(page);
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    t.diagnostic(`served: title shown ${Math.round((await pageState(page)).startUpMs)} ms after navigation`);
    await awaitServiceWorker(page);
    const manifest = await page.evaluate(async () => (await fetch("pelixar.webmanifest")).json());
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.lang, "it");
    for (const icon of manifest.icons) {
        const size = await page.evaluate(async (src) => {
            const picture = await createImageBitmap(await (await fetch(src)).blob());
            return `${picture.width}x${picture.height}`;
        }, icon.src);
        assert.equal(size, icon.sizes, icon.src);
    }

    await context.setOffline(true);
    await page.reload();
    await waitUntilIdle(page);
    await assertCanvasShows(page, harness.scratch, "");
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, harness.scratch, intoAreas);
    assert.deepEqual(errors, []);
    await context.close();
});

test("the served page runs under the class server's safety headers with no console error", async () => {
    const policy =
        "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; " +
        "connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; " +
        "form-action 'none'; frame-ancestors 'none'";
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const seen = watchConsole(page);
    await page.addInitScript(() => {
        window.pelixarViolations = [];
        document.addEventListener("securitypolicyviolation", (event) => {
            window.pelixarViolations.push(`${event.effectiveDirective} ${event.blockedURI}`);
        });
    });
    const responses = [];
    page.on("response", (response) => responses.push(response));
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    await awaitServiceWorker(page);
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, harness.scratch, intoAreas);

    const fromServer = responses.filter((response) => !response.fromServiceWorker());
    // The page's own files come from the folder of their build's version.
    const names = fromServer.map((response) => new URL(response.url()).pathname.replace(/^\/v\/[0-9a-f]{16}\//, "/"));
    for (const name of ["/", "/page.js", "/pelixar-core.wasm", "/pelixar.css"]) {
        assert.ok(names.includes(name), `${name} came from the server`);
    }
    for (const response of fromServer) {
        const headers = await response.allHeaders();
        assert.equal(headers["content-security-policy"], policy, response.url());
        assert.equal(headers["x-content-type-options"], "nosniff", response.url());
        assert.equal(headers.server, "Pelixar", response.url());
    }
    const wasm = fromServer.find((response) => response.url().endsWith("/pelixar-core.wasm"));
    assert.equal((await wasm.allHeaders())["content-encoding"], "gzip", "the lesson comes gzipped");
    assert.deepEqual(await page.evaluate(() => window.pelixarViolations), []);
    assert.deepEqual(seen.errors, []);
    await context.close();
});

test("pelixar.html served by the class server runs too, its inline script and style allowed", async () => {
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const seen = watchConsole(page);
    await page.goto(new URL("pelixar.html", harness.siteUrl).href);
    await waitUntilIdle(page);
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, harness.scratch, intoAreas);
    assert.deepEqual(seen.errors, []);
    await context.close();
});

test("keys typed while the lesson loads arrive in order when it starts", async () => {
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1, serviceWorkers: "block" });
    const page = await context.newPage();
    // The lesson's WebAssembly comes a second late, as on a slow network.
    let release;
    const held = new Promise((resolve) => {
        release = resolve;
    });
    await page.route("**/pelixar-core.wasm", async (route) => {
        await held;
        await route.continue();
    });
    await page.goto(harness.siteUrl);
    await page.waitForFunction(() => pelixarPage.status === "loading");
    await page.keyboard.press("Enter");
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await page.keyboard.type("n");
    await page.keyboard.press("Enter");
    assert.equal((await pageState(page)).status, "loading");
    release();
    await waitUntilIdle(page);
    await assertCanvasShows(page, harness.scratch, intoAreas);
    await context.close();
});

test("a new build replaces the kept one: no older page is shown after an update", async () => {
    const copy = path.join(harness.scratch, "site");
    publish(await stageOf("first-build"), copy);
    const server = await serve(copy);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(url);
    await waitUntilIdle(page);
    await awaitServiceWorker(page);
    const cachesBefore = await page.evaluate(() => caches.keys());
    assert.equal(cachesBefore.length, 1);

    // The next build: a page with another title, and the site finished and published again.
    publish(await stageOf("next-build", (page) => page.replace("<title>Pelixar</title>", "<title>Pelixar nuovo</title>")), copy);

    await page.reload();
    await waitUntilIdle(page);
    assert.equal(await page.title(), "Pelixar nuovo");
    // The new worker takes over and deletes the older cache.
    await page.waitForFunction(async (older) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] !== older;
    }, cachesBefore[0]);
    await context.setOffline(true);
    await page.reload();
    await waitUntilIdle(page);
    assert.equal(await page.title(), "Pelixar nuovo", "with no network the new page is the one kept");
    await context.close();
    await new Promise((resolve) => server.close(resolve));
});

// Two builds, published in turn as fast as the publishing goes while pages
// load: every load shows the title, each with the files of one build alone.
test("pages loaded while the site is published again and again each start, with one build's files", async (t) => {
    const builds = {
        A: await stageOf("build-a", (page) => page.replace("<title>Pelixar</title>", "<title>Pelixar A</title>")),
        B: await stageOf("build-b", (page) => page.replace("<title>Pelixar</title>", "<title>Pelixar B</title>")),
    };
    const site = path.join(harness.scratch, "published");
    publish(builds.A, site);
    const server = await serve(site);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const publisher = spawn("python3", [
        "-c",
        `import sys, time\nsys.path.insert(0, ${JSON.stringify(webSource)})\nfrom pathlib import Path\n` +
            `from publish_site import publish\nfor turn in range(10**6):\n` +
            `    publish(Path(sys.argv[1 + turn % 2]), Path(sys.argv[3]))\n    print(turn, flush=True)\n    time.sleep(0.02)\n`,
        builds.B,
        builds.A,
        site,
    ]);
    let publications = 0;
    publisher.stdout.on("data", (data) => {
        publications += String(data).split("\n").length - 1;
    });
    const gone = new Promise((resolve) => publisher.once("exit", resolve));
    const loads = 30;
    try {
        for (let load = 0; load < loads; load++) {
            const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
            const page = await context.newPage();
            const { errors } = watchConsole(page);
            const { versions, refused } = watchBuilds(page);
            await page.goto(url);
            await waitUntilIdle(page);
            assert.equal(versions.size, 1, `load ${load}: files of ${[...versions].join(" and ")}`);
            assert.deepEqual(refused, [], `load ${load}`);
            assert.deepEqual(errors, [], `load ${load}`);
            assert.match(await page.title(), /^Pelixar [AB]$/);
            await context.close();
        }
    } finally {
        publisher.kill("SIGTERM");
        await gone;
        await new Promise((resolve) => server.close(resolve));
    }
    t.diagnostic(`${loads} loads while the site was published ${publications} times: all started`);
    assert.ok(publications >= loads, `only ${publications} publications`);
});

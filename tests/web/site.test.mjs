// The site beyond the page itself, in headless Chromium: the one-file
// pelixar.html opened from the disk, the served page started again with no
// network after a first visit, the page under the class server's
// Content-Security-Policy, and keys typed while the lesson still loads.
// Each test notes how long the title screen took to show after navigation.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cp, readFile, writeFile } from "node:fs/promises";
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
    watchConsole,
} from "./support.mjs";

const finishSite = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web/finish_site.py");
const serviceWorkerTemplate = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web/service-worker.js");

const harness = browserForFile();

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
    const names = fromServer.map((response) => new URL(response.url()).pathname);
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
    await cp(siteDir, copy, { recursive: true });
    const server = await serve(copy);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(url);
    await waitUntilIdle(page);
    await awaitServiceWorker(page);
    const cachesBefore = await page.evaluate(() => caches.keys());
    assert.equal(cachesBefore.length, 1);

    // The next build: a page with another title, and the site finished again.
    const index = path.join(copy, "index.html");
    await writeFile(index, (await readFile(index, "utf8")).replace("<title>Pelixar</title>", "<title>Pelixar nuovo</title>"));
    const finish = spawnSync("python3", [finishSite, copy, serviceWorkerTemplate]);
    assert.equal(finish.status, 0, String(finish.stderr));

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

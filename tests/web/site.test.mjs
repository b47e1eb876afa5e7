// The site beyond the page itself, in headless Chromium: the one-file
// pelixar.html opened from the disk, the served page started again with no
// network after a first visit, and keys typed while the lesson still loads.
// Each test notes how long the title screen took to show after navigation.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import { assertCanvasShows, pageState, siteDir, startBrowser, typeKeys, waitUntilIdle } from "./support.mjs";

const viewport = { width: 1000, height: 600 };
const intoAreas = "\n2\nn\n";

let session;

before(async () => {
    session = await startBrowser();
});

after(async () => {
    await session?.close();
});

// Console errors and uncaught exceptions of a page, as texts.
function collectErrors(page) {
    const errors = [];
    page.on("console", (message) => {
        if (message.type() === "error") {
            errors.push(message.text());
        }
    });
    page.on("pageerror", (error) => errors.push(String(error)));
    return errors;
}

test("pelixar.html opened from a file shows the title and answers a typed line", async (t) => {
    const context = await session.browser.newContext({ viewport, deviceScaleFactor: 1, offline: true });
    const page = await context.newPage();
    const errors = collectErrors(page);
    await page.goto(pathToFileURL(path.join(siteDir, "pelixar.html")).href);
    await waitUntilIdle(page);
    t.diagnostic(`one file: title shown ${Math.round((await pageState(page)).startUpMs)} ms after navigation`);
    await assertCanvasShows(page, session.scratch, "");
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, session.scratch, intoAreas);
    assert.deepEqual(errors, []);
    await context.close();
});

test("after a first visit the served page starts and plays with no network", async (t) => {
    const context = await session.browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const errors = collectErrors(page);
    await page.goto(session.siteUrl);
    await waitUntilIdle(page);
    t.diagnostic(`served: title shown ${Math.round((await pageState(page)).startUpMs)} ms after navigation`);
    // The service worker has kept the site once it controls the page.
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
        }
    });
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
    await assertCanvasShows(page, session.scratch, "");
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, session.scratch, intoAreas);
    assert.deepEqual(errors, []);
    await context.close();
});

test("keys typed while the lesson loads arrive in order when it starts", async () => {
    const context = await session.browser.newContext({ viewport, deviceScaleFactor: 1, serviceWorkers: "block" });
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
    await page.goto(session.siteUrl);
    await page.waitForFunction(() => pelixarPage.status === "loading");
    await page.keyboard.press("Enter");
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await page.keyboard.type("n");
    await page.keyboard.press("Enter");
    assert.equal((await pageState(page)).status, "loading");
    release();
    await waitUntilIdle(page);
    await assertCanvasShows(page, session.scratch, intoAreas);
    await context.close();
});

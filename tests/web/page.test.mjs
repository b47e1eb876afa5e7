// The tutor's web page in headless Chromium, typed at with the keyboard. The
// page is served from a local server; keys are typed as a pupil types them,
// and what the canvas shows is compared, pixel by pixel, with what the
// headless driver draws for the same keys, the typing cursor's cell aside.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
    areasOpening,
    assertCanvasShows as assertShowsKeys,
    assertShows,
    browserForFile,
    canvasPixels,
    headlessPixels as headlessPixelsIn,
    headlessTextRow,
    intoAngles,
    intoAreas,
    pageState,
    palette,
    typeKeys,
    viewport,
    waitUntilIdle,
} from "./support.mjs";

let context;
const harness = browserForFile(async ({ browser }) => {
    context = await browser.newContext({ viewport, deviceScaleFactor: 1, serviceWorkers: "block" });
});

const headlessPixels = (keys) => headlessPixelsIn(harness.scratch, keys);
const assertCanvasShows = (page, keys) => assertShowsKeys(page, harness.scratch, keys);

async function openPage(query = "") {
    const page = await context.newPage();
    await page.goto(harness.siteUrl + query);
    await waitUntilIdle(page);
    return page;
}

test("the page opens on the title screen, as the headless driver draws it", async (t) => {
    const page = await openPage();
    const state = await pageState(page);
    t.diagnostic(`first screen shown ${Math.round(state.startUpMs)} ms after the page started`);
    assert.deepEqual(state.cursor, { row: 21, column: 31 }, "the cursor stands after the title's INVIO prompt");
    await assertCanvasShows(page, "");
    await page.close();
});

test("?autore= sets the author line as --autore does, and a refused one leaves the build's line", async () => {
    // The accented capital is written with an apostrophe, as --autore writes it.
    const page = await openPage("?autore=SCUOLA%20DI%20CITT%C3%80");
    const state = await pageState(page);
    assertShows(await canvasPixels(page), headlessPixelsIn(harness.scratch, "", "--autore", "SCUOLA DI CITTÀ"),
        state.cursor);
    await page.close();

    const refused = await context.newPage();
    const warnings = [];
    refused.on("console", (message) => {
        if (message.type() === "warning" && message.text().startsWith("pelixar:")) {
            warnings.push(message.text());
        }
    });
    await refused.goto(harness.siteUrl + "?autore=5%20%E2%82%AC");
    await waitUntilIdle(refused);
    assert.deepEqual(warnings, [
        "pelixar: ?autore= nome della classe: il carattere 3, \"€\" (euro, U+20AC), non si può scrivere sullo schermo",
    ]);
    await assertCanvasShows(refused, "");
    await refused.close();
});

test("the areas exercise typed through on the page looks as in the headless driver", async () => {
    const page = await openPage();
    await typeKeys(page, intoAreas + areasOpening);
    assert.match(headlessTextRow(intoAreas + areasOpening, 21), /^AREA DELLA FIGURA  1  \? /);
    await assertCanvasShows(page, intoAreas + areasOpening);

    const rightArea = intoAreas + areasOpening + "16\n";
    await typeKeys(page, "16\n");
    assert.equal((await pageState(page)).points, 100);
    await assertCanvasShows(page, rightArea);

    // A wrong 7 for piece 2, typed as 7777 and taken back with a held
    // Backspace: one press and two repeats.
    const wrongArea = rightArea + "\n7777\b\b\b\n";
    await typeKeys(page, "\n7777");
    await page.keyboard.down("Backspace");
    await page.keyboard.down("Backspace");
    await page.keyboard.down("Backspace");
    await page.keyboard.up("Backspace");
    await typeKeys(page, "\n");
    assert.match(headlessTextRow(wrongArea, 20), /^HAI SCRITTO  7  GUARDA MEGLIO/);
    assert.equal((await pageState(page)).errors, 1);
    await assertCanvasShows(page, wrongArea);

    await typeKeys(page, "\n");
    const state = await pageState(page);
    assert.equal(state.points, 0, "the wrong answer took its 100 points after the Enter wait");
    await assertCanvasShows(page, wrongArea + "\n");

    // "*" leaves the exercise for the menu, through the lesson's restart.
    await typeKeys(page, "*\n");
    assert.match(headlessTextRow(wrongArea + "\n*\n", 4), /^ aree delle figure ------>2/);
    await assertCanvasShows(page, wrongArea + "\n*\n");
    await page.close();
});

test("the degree sign typed as text answers an angle's measure right", async () => {
    const page = await openPage();
    await typeKeys(page, intoAngles);
    const before = (await pageState(page)).points;
    await typeKeys(page, "R\n");
    assert.equal((await pageState(page)).points, before + 100);
    await page.keyboard.type("90°");
    await typeKeys(page, "\n");
    assert.equal((await pageState(page)).points, before + 200);
    await assertCanvasShows(page, intoAngles + "R\n90°\n");
    await page.close();
});

test("Alt with 248 typed on the keypad types the degree sign", async () => {
    const page = await openPage();
    await page.keyboard.down("Alt");
    for (const digit of "248") {
        await page.keyboard.press(`Numpad${digit}`);
    }
    await page.keyboard.up("Alt");
    await waitUntilIdle(page);
    await assertCanvasShows(page, "°");
    await page.close();
});

test("the surface fills the page in 4:3, sharp, on the background colour", async () => {
    const page = await openPage();
    const box = await page.locator("#screen").boundingBox();
    assert.deepEqual({ width: box.width, height: box.height, y: box.y }, { width: 800, height: 600, y: 0 });
    const toggle = await page.getByRole("button", { name: "tastiera", exact: true }).boundingBox();
    assert.ok(box.x + box.width <= toggle.x, "the keyboard button stands beside the picture");
    // Each surface pixel is sampled a quarter in from each of its corners: a
    // smoothed enlargement would blend neighbouring pixels there.
    const shot = await page.screenshot();
    const sampled = await page.evaluate(
        async ({ png, box: b }) => {
            // Decoded in the page, not fetched: its policy lets it fetch nothing but its own files.
            const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
            const picture = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
            const canvas = new OffscreenCanvas(picture.width, picture.height);
            const context = canvas.getContext("2d");
            context.drawImage(picture, 0, 0);
            const all = context.getImageData(0, 0, picture.width, picture.height).data;
            const at = (x, y) => Array.from(all.slice(4 * (y * picture.width + x), 4 * (y * picture.width + x) + 4));
            const samples = [];
            for (const [fx, fy] of [
                [0.25, 0.25],
                [0.75, 0.25],
                [0.25, 0.75],
                [0.75, 0.75],
            ]) {
                const rgba = new Uint8Array(320 * 200 * 4);
                for (let y = 0; y < 200; y++) {
                    for (let x = 0; x < 320; x++) {
                        const px = Math.floor(b.x + ((x + fx) * b.width) / 320);
                        const py = Math.floor(b.y + ((y + fy) * b.height) / 200);
                        rgba.set(at(px, py), 4 * (y * 320 + x));
                    }
                }
                samples.push(Array.from(rgba));
            }
            return { samples, left: at(Math.floor(b.x) - 5, 300), right: at(Math.ceil(b.x + b.width) + 5, 300) };
        },
        { png: shot.toString("base64"), box },
    );
    assert.deepEqual(sampled.left.slice(0, 3), palette[0]);
    assert.deepEqual(sampled.right.slice(0, 3), palette[0]);
    const expected = headlessPixels("");
    const { cursor } = await pageState(page);
    for (const rgba of sampled.samples) {
        assertShows(Uint8Array.from(rgba), expected, cursor);
    }
    await page.close();
});

test("F11 and Alt+Enter switch full screen and type nothing", async () => {
    const page = await openPage();
    const framesBefore = (await pageState(page)).frames;
    await page.keyboard.press("F11");
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    await page.keyboard.press("Alt+Enter");
    await page.waitForFunction(() => document.fullscreenElement === null);
    const state = await pageState(page);
    assert.equal(state.frames, framesBefore, "no key reached the program");
    assert.equal(state.waitingForKey, true);
    await assertCanvasShows(page, "");
    await page.close();
});

test("'-' ends the program, the page says so, and its button starts a new run", async () => {
    const page = await openPage();
    await page.keyboard.type("-");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => pelixarPage.status === "ended");
    assert.equal(await page.locator("#ended p").innerText(), "Il programma è terminato.");
    assert.equal(await page.locator("#screen").isVisible(), false);
    // Nothing is left to answer: the answer field, with the "-" typed last,
    // is gone from the page that a screen reader and Tab go through.
    const answer = page.getByRole("textbox", { name: "La risposta" });
    assert.equal(await answer.count(), 0);
    const restart = page.locator("#restart");
    assert.equal(await restart.isVisible(), true);
    await restart.click();
    await waitUntilIdle(page);
    assert.equal(await page.locator("#ended").isVisible(), false);
    assert.equal(await answer.count(), 1);
    assert.equal(await answer.evaluate((field) => field === document.activeElement), true, "the new run types into it");
    await assertCanvasShows(page, "");
    // The new run reads keys like the first.
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, intoAreas);
    await page.close();
});

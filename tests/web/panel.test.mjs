// The page's key panel in headless Chromium with touch emulation: the keys are
// tapped, as on a tablet, and what the canvas shows is compared, pixel by
// pixel, with what the headless driver draws for the same keys. At the sizes
// of phones, a tablet and whiteboards the picture and the keys never overlap,
// the picture keeps 4:3, every key is at least 44 CSS pixels (34 across on a
// phone upright) and the letters stand in the rows of a keyboard. Every key is
// named by a word, and the keys that switch something show in their label
// whether it is on.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
    assertCanvasShows,
    browserForFile,
    headlessPoints,
    headlessTextRow,
    pageState,
    waitUntilIdle,
} from "./support.mjs";

const minKey = 44;
const narrowKey = 34;
// The rows of letters as a keyboard has them.
const letterRows = ["qwertyuiop", "asdfghjkl", "zxcvbnm"];

const harness = browserForFile();

async function openTouchPage(viewport) {
    const context = await harness.browser.newContext({
        viewport,
        deviceScaleFactor: 1,
        hasTouch: true,
        serviceWorkers: "block",
    });
    const page = await context.newPage();
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    return { context, page };
}

function key(page, name) {
    return page.getByRole("button", { name, exact: true });
}

// The buttons' names for the keys as the headless driver reads them.
function keyName(character) {
    return (
        { "\n": "INVIO", "\b": "cancella", " ": "spazio", "°": "gradi", ",": "virgola", "*": "asterisco", "-": "meno" }[
            character
        ] ?? character
    );
}

// Taps the keys of text one at a time; a capital is Shift, then its key.
async function tapKeys(page, text) {
    for (const character of text) {
        if (character !== character.toLowerCase()) {
            await key(page, "maiuscole").tap();
        }
        await key(page, keyName(character)).tap();
    }
    await waitUntilIdle(page);
}

// Holds a key down with a finger for a while, as a pupil holds Backspace.
async function holdKey(page, context, name, ms) {
    const box = await key(page, name).boundingBox();
    const touch = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const cdp = await context.newCDPSession(page);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [touch] });
    await page.waitForTimeout(ms);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await waitUntilIdle(page);
}

function overlaps(a, b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The 22 angles of the angles exercise, each named and measured.
const angleAnswers = [
    ["r", "90"], ["r", "90"], ["r", "90"], ["r", "90"], ["r", "90"], ["a", "45"], ["a", "45"], ["r", "90"],
    ["r", "90"], ["a", "45"], ["a", "45"], ["a", "45"], ["a", "45"], ["a", "45"], ["o", "135"], ["a", "45"],
    ["r", "90"], ["a", "45"], ["r", "90"], ["a", "45"], ["a", "45"], ["o", "135"],
];

test("the angles exercise answered by taps alone looks as in the headless driver", async () => {
    const { context, page } = await openTouchPage({ width: 1024, height: 768 });
    assert.equal((await pageState(page)).panelShown, true, "a touch screen shows the panel from the start");
    assert.equal(await page.locator("#typing").getAttribute("inputmode"), "none");
    const fontSize = await page.locator("#typing").evaluate((field) => parseFloat(getComputedStyle(field).fontSize));
    assert.ok(fontSize >= 16, `the typing field's text is ${fontSize} px: a phone would zoom in`);

    // At the demo question an "è" is typed and taken back.
    await tapKeys(page, "\n5\nè\bn\n");
    let keys = "\n5\nè\bn\n";
    await assertCanvasShows(page, harness.scratch, keys);

    // The first kind with Shift, its capital; then a measure whose 999 a held
    // Backspace takes back, repeating.
    await tapKeys(page, "R\n999");
    await holdKey(page, context, "cancella", 1200);
    keys += "R\n999\b\b\b";
    await assertCanvasShows(page, harness.scratch, keys);
    await tapKeys(page, "90°\n");
    keys += "90°\n";
    assert.equal((await pageState(page)).points, 200);

    for (const [kind, measure] of angleAnswers.slice(1)) {
        await tapKeys(page, `${kind}\n${measure}°\n`);
        keys += `${kind}\n${measure}°\n`;
    }
    await assertCanvasShows(page, harness.scratch, keys);
    await tapKeys(page, "\n");
    keys += "\n";
    assert.match(headlessTextRow(keys, 2), /^ nomi delle figure/, "the exercise is over: the menu again");
    const state = await pageState(page);
    assert.equal(state.points, headlessPoints(keys));
    assert.equal(state.points, 22 * 200);
    await assertCanvasShows(page, harness.scratch, keys);
    await context.close();
});

// The keys of a keyboard's arrangement: all but scanning's own cells.
const keyboardKeys = '.key:not([data-kind="answer"]):not([data-kind="rows_back"])';

async function keyCount(page) {
    return page.locator(keyboardKeys).count();
}

// The accessible name of a key, as the browser's accessibility tree gives it.
async function nameOf(button) {
    const snapshot = await button.ariaSnapshot();
    const name = /^- button "(.*)"/.exec(snapshot);
    assert.ok(name, `a key without a name: ${snapshot}`);
    return name[1];
}

// The label of a key as the pupil sees it: its text but for the name said
// in place of a sign, which is not shown.
async function labelOf(button) {
    return button.evaluate((b) =>
        [...b.childNodes]
            .filter((node) => !node.classList?.contains("unseen"))
            .map((node) => node.textContent)
            .join(""),
    );
}

for (const viewport of [
    { width: 390, height: 844 },
    { width: 360, height: 800 },
    { width: 844, height: 390 },
    { width: 1024, height: 768 },
    { width: 1920, height: 1080 },
    { width: 1366, height: 768 },
    { width: 1280, height: 800 },
]) {
    test(`at ${viewport.width}x${viewport.height} the keys stand clear of the 4:3 picture, the letters in keyboard rows`, async () => {
        const { context, page } = await openTouchPage(viewport);
        const picture = await page.locator("#screen").boundingBox();
        assert.ok(Math.abs(picture.width * 3 - picture.height * 4) <= 4, `4:3: ${picture.width}x${picture.height}`);
        const alone = Math.min(viewport.width, (viewport.height * 4) / 3);
        assert.ok(picture.width * 2 >= alone - 1, `the picture is ${picture.width} wide, under half of ${alone}`);
        const keys = await page.locator(".key:visible").all();
        const total = await keyCount(page);
        assert.equal(keys.length, total, "every key of the panel is shown");
        const leastWidth = viewport.width < 480 ? narrowKey : minKey;
        const boxes = new Map();
        for (const button of keys) {
            const box = await button.boundingBox();
            const name = await nameOf(button);
            assert.ok(box.width >= leastWidth && box.height >= minKey, `${name} is ${box.width}x${box.height}`);
            assert.ok(!overlaps(box, picture), `${name} covers the picture`);
            assert.ok(box.x >= 0 && box.y >= 0, `${name} is on the page`);
            assert.ok(box.x + box.width <= viewport.width && box.y + box.height <= viewport.height, `${name} is on the page`);
            for (const [otherName, other] of boxes) {
                assert.ok(!overlaps(box, other), `${name} covers ${otherName}`);
            }
            // The label is drawn whole inside its key.
            const clipped = await button.evaluate((b) => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight);
            assert.ok(!clipped, `the label of ${name} does not fit its key`);
            boxes.set(name, box);
        }
        // Each row of letters on one line, in the keyboard's order, with no
        // other key between its letters.
        for (const letters of letterRows) {
            const row = [...letters].map((letter) => boxes.get(letter));
            for (let i = 1; i < row.length; i++) {
                assert.equal(row[i].y, row[0].y, `${letters[i]} left the row ${letters} at ${viewport.width}x${viewport.height}`);
                assert.ok(row[i].x > row[i - 1].x, `${letters.slice(i - 1, i + 1)} out of order`);
                for (const [name, box] of boxes) {
                    const between = box.y === row[0].y && box.x > row[i - 1].x && box.x < row[i].x;
                    assert.ok(!between, `${name} stands between ${letters[i - 1]} and ${letters[i]}`);
                }
            }
        }
        // The keys follow each other in the page as they are seen: rows top
        // to bottom, keys left to right.
        const order = [...boxes.values()];
        for (let i = 1; i < order.length; i++) {
            const [before, box] = [order[i - 1], order[i]];
            assert.ok(box.y > before.y || (box.y === before.y && box.x > before.x), `key ${i} comes before key ${i - 1}`);
        }
        if (viewport.height > viewport.width) {
            // Upright, rows 20 to 23 of the picture stand right above the keys.
            const top = Math.min(...[...boxes.values()].map((box) => box.y));
            assert.ok(picture.y + picture.height <= top && top - (picture.y + picture.height) < minKey);
        }

        // The keyboard button hides the panel: the picture grows and the
        // button alone stays, with the voice's, beside or below it; its label
        // shows the panel hidden.
        assert.equal(await labelOf(key(page, "tastiera")), "■ tastiera");
        await key(page, "tastiera").tap();
        assert.equal(await page.locator(".key:visible").count(), 2);
        assert.equal(await labelOf(key(page, "tastiera")), "□ tastiera");
        const bigger = await page.locator("#screen").boundingBox();
        assert.ok(bigger.width >= picture.width);
        assert.ok(!overlaps(bigger, await key(page, "tastiera").boundingBox()));
        assert.ok(!overlaps(bigger, await key(page, "voce").boundingBox()));
        assert.equal(await page.locator("#typing").getAttribute("inputmode"), null, "the device's keyboard may open");
        await key(page, "tastiera").tap();
        assert.equal(await page.locator(".key:visible").count(), total);
        await context.close();
    });
}

test("every key is named by a word, a letter or a digit, never by a bare sign", async () => {
    const { context, page } = await openTouchPage({ width: 1024, height: 768 });
    const names = [];
    for (const button of await page.locator(keyboardKeys).all()) {
        const name = await nameOf(button);
        assert.match(name, /^(\p{L}+|\d)$/u, `a key is named "${name}"`);
        names.push(name);
    }
    for (const name of ["gradi", "virgola", "asterisco", "meno", "cancella", "maiuscole", "INVIO", "spazio", "ripeti", "ascolta", "scansione"]) {
        assert.ok(names.includes(name), `no key is named ${name}`);
    }
    // The names the accessibility tree gives are those, each once.
    for (const name of names) {
        assert.equal(await key(page, name).count(), 1, `the key named ${name}`);
    }
    assert.equal(await labelOf(key(page, "spazio")), "spazio", "the space bar reads as what it types");
    await context.close();
});

test("the voice's key shows in its label whether the voice is on, not by its colour alone", async () => {
    const { context, page } = await openTouchPage({ width: 1024, height: 768 });
    const voiceKey = key(page, "voce");
    assert.equal(await labelOf(voiceKey), "□ voce");
    assert.equal(await voiceKey.getAttribute("aria-pressed"), "false");
    await voiceKey.tap();
    assert.equal((await pageState(page)).voice, "on");
    assert.equal(await labelOf(voiceKey), "■ voce");
    assert.equal(await voiceKey.getAttribute("aria-pressed"), "true");
    await voiceKey.tap();
    assert.equal(await labelOf(voiceKey), "□ voce");
    assert.equal(await labelOf(key(page, "scansione")), "□ scansione");
    assert.equal(await labelOf(key(page, "ripeti")), "ripeti");
    assert.equal(await labelOf(key(page, "ascolta")), "ascolta");
    await context.close();
});

test("with a mouse the button shows the panel, and a physical key hides it and types", async () => {
    const context = await harness.browser.newContext({
        viewport: { width: 1024, height: 768 },
        deviceScaleFactor: 1,
        serviceWorkers: "block",
    });
    const page = await context.newPage();
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    assert.equal((await pageState(page)).panelShown, false, "with a mouse the panel waits for the button");
    await page.getByRole("button", { name: "tastiera", exact: true }).click();
    assert.equal(await page.locator(".key:visible").count(), await keyCount(page));
    await page.getByRole("button", { name: "INVIO", exact: true }).click();
    await page.getByRole("button", { name: "2", exact: true }).click();
    await page.keyboard.press("Enter");
    await waitUntilIdle(page);
    assert.equal((await pageState(page)).panelShown, false);
    assert.equal(await page.locator(".key:visible").count(), 2);
    await assertCanvasShows(page, harness.scratch, "\n2\n");
    await context.close();
});

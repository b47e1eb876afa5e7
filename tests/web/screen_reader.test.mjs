// What a screen reader gets of the page, in headless Chromium: the live
// region's utterances (the headless driver's --voce, with the voice off), the
// typing field's line, the screen's text rows (the headless driver's --text),
// and axe-core's checks of the page at a phone's, a tablet's and a
// whiteboard's size, on the title, a question and the ended screen.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";

import {
    browserForFile,
    headlessText,
    headlessUtterances,
    intoAngles,
    openIdlePage,
    pageState,
    typeKeys,
    waitUntilIdle,
} from "./support.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

const harness = browserForFile();

const openPage = (options) => openIdlePage(harness, options);

const liveRegion = (page) => page.locator('[role="log"][aria-live="polite"]');

// The live region's utterances as heard: a zero-width space that keeps one
// from equalling the one before is not.
async function utterances(page) {
    return (await liveRegion(page).locator("p").allTextContents()).map((text) => text.replaceAll("\u200b", ""));
}

// The page's copy of the screen's text, as the headless driver prints it.
async function screenRows(page) {
    return page.locator("#screen-text p").allTextContents();
}

// The driver's rows, with its sign for a cell of the picture read as a blank.
function headlessRows(keys) {
    return headlessText(keys)
        .split("\n")
        .slice(0, 25)
        .map((row) => row.replaceAll("\u2592", " ").trimEnd());
}

test("the live region holds what the voice says, with the voice off", async () => {
    const { context, page } = await openPage();
    assert.equal((await pageState(page)).voice, "off");
    assert.deepEqual(await utterances(page), headlessUtterances(""));
    await typeKeys(page, intoAngles);
    assert.deepEqual(await utterances(page), headlessUtterances(intoAngles));
    assert.match((await utterances(page)).at(-1), /angolo/);
    await context.close();
});

test("the typing field holds the line being typed, emptied at Enter", async () => {
    const { context, page } = await openPage();
    const typing = page.getByRole("textbox", { name: "La risposta" });
    await typeKeys(page, intoAngles);
    assert.equal(await typing.inputValue(), "");
    await typeKeys(page, "r");
    assert.equal(await typing.inputValue(), "r");
    await typeKeys(page, "\b");
    assert.equal(await typing.inputValue(), "");
    await typeKeys(page, "R");
    await page.keyboard.type("90°");
    await waitUntilIdle(page);
    assert.equal(await typing.inputValue(), "R90°");
    await typeKeys(page, "\b\b\b\n");
    assert.equal(await typing.inputValue(), "");
    await typeKeys(page, "90°");
    assert.equal(await typing.inputValue(), "90°");
    await context.close();
});

test("the screen's text rows stand in the page, out of sight and not announced", async () => {
    const { context, page } = await openPage();
    assert.deepEqual(await screenRows(page), headlessRows(""));
    await typeKeys(page, intoAngles + "R");
    // Below the rows, the place the question points at, as the voice says it after the question.
    const [place] = headlessUtterances(intoAngles).at(-1).split("? ").slice(-1);
    assert.match(place, /^angolo /);
    assert.deepEqual(await screenRows(page), [...headlessRows(intoAngles + "R"), place]);
    assert.ok(headlessText(intoAngles + "R").includes("\u2592"), "the board's lines are no characters");
    assert.ok(!(await screenRows(page)).some((row) => row.includes("\u2592")), "no shade signs for a screen reader");
    const rows = page.locator("#screen-text");
    assert.equal(await rows.getAttribute("aria-live"), null);
    assert.equal(await rows.locator("xpath=ancestor-or-self::*[@aria-live or @role='log' or @role='status']").count(), 0);
    const box = await rows.boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, `the rows take ${box.width} x ${box.height} pixels`);
    await context.close();
});

const sizes = [
    ["a phone", { viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true }],
    ["a tablet", { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ["a whiteboard", { viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 }],
];
// Each screen is reached from the one before by its keys.
const screens = [
    ["the title", ""],
    ["a question", intoAngles],
    ["the ended screen", "-\n"],
];

for (const [size, options] of sizes) {
    test(`axe-core finds nothing wrong at ${size}'s size`, async () => {
        const { context, page } = await openPage(options);
        for (const [name, keys] of screens) {
            if (name === "the ended screen") {
                await page.keyboard.type("-");
                await page.keyboard.press("Enter");
                await page.waitForFunction(() => pelixarPage.status === "ended");
            } else {
                await typeKeys(page, keys);
            }
            await page.evaluate(axeSource);
            const results = await page.evaluate(() =>
                axe.run(document, { resultTypes: ["violations", "incomplete"] }),
            );
            const found = (list) => list.map((rule) => `${rule.id}: ${rule.nodes.map((node) => node.target).join(" ")}`);
            assert.deepEqual(found(results.violations), [], `${name}: violations`);
            assert.deepEqual(
                found(results.incomplete.filter((rule) => rule.id === "label-content-name-mismatch")),
                [],
                `${name}: names that may not match their labels`,
            );
        }
        await context.close();
    });
}

// What a pupil who uses a screen reader, the browser's zoom, a pinch or a
// high-contrast theme gets of the page, in headless Chromium: every utterance
// reaches the live region as an addition of its own, "ripeti" and "ascolta"
// put their words there with the voice off, a key focused by assistive
// technology keeps the focus, zoom and a pinch never make the picture smaller
// on the screen, and in forced colours the keys keep an outline and the focus
// a ring.
import assert from "node:assert/strict";
import { test } from "node:test";

import { browserForFile, headlessUtterances, openIdlePage, typeKeys, waitUntilIdle } from "./support.mjs";

const harness = browserForFile();

const openPage = (options) => openIdlePage(harness, options);

async function additions(page) {
    return page.locator("#spoken p").allTextContents();
}

const heard = (text) => text.replaceAll("\u200b", "");

// Exercise 1 up to its first question: six Enter waits while the board is cut.
const intoFigureNames = "\n1\nn\n" + "\n".repeat(6);

test("every utterance is an addition of its own, also one equal to the one before", async () => {
    const { context, page } = await openPage();
    // The waits of the cuts, a wrong name, its right answer, a right name.
    const keys = intoFigureNames + "zz\n\n\nt\n\n";
    await typeKeys(page, keys);
    const added = await additions(page);
    const expected = headlessUtterances(keys);
    assert.deepEqual(added.map(heard), expected.slice(-added.length));
    assert.equal(added.filter((text) => heard(text) === "premi invio").length >= 4, true);
    added.slice(1).forEach((text, at) => assert.notEqual(text, added[at], `addition ${at + 1} repeats the one before`));
    assert.ok(expected.includes("giusto, cento punti, premi invio"), "the points are said");
    assert.ok(expected.some((text) => text.endsWith("? il pezzo 1, a sinistra")), "the piece's place is said");
    await context.close();
});

test("the live region keeps the latest 20 utterances", async () => {
    const { context, page } = await openPage();
    const keys = intoFigureNames + "t\n\n".repeat(10);
    await typeKeys(page, keys);
    const expected = headlessUtterances(keys);
    assert.ok(expected.length > 20, `only ${expected.length} utterances`);
    assert.deepEqual((await additions(page)).map(heard), expected.slice(-20));
    await context.close();
});

test("F3 and F4, as ripeti and ascolta, put their words into the live region with the voice off", async () => {
    const { context, page } = await openPage();
    await typeKeys(page, intoFigureNames);
    const before = (await additions(page)).map(heard);
    await page.keyboard.press("F3");
    await page.keyboard.type("Tr");
    await waitUntilIdle(page);
    await page.keyboard.press("F4");
    await waitUntilIdle(page);
    const added = (await additions(page)).map(heard);
    assert.deepEqual(added.slice(-2), [before.at(-1), "T maiuscola erre"]);
    await context.close();
});

test("a key focused by assistive technology keeps the focus, and Space presses it", async () => {
    const { context, page } = await openPage();
    await typeKeys(page, intoFigureNames);
    // Tab shows the panel; Escape gives the focus back to the typing field.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Escape");
    await waitUntilIdle(page);
    const q = page.getByRole("button", { name: "q", exact: true });
    await q.focus();
    await page.waitForTimeout(100);
    assert.equal(await q.evaluate((button) => document.activeElement === button), true);
    await page.keyboard.press("Space");
    await page.keyboard.press("Enter");
    await waitUntilIdle(page);
    assert.equal(await page.getByRole("textbox", { name: "La risposta" }).inputValue(), "qq");
    await context.close();
});

// The picture's width on the screen, in the device's pixels.
async function pictureOnScreen(page) {
    return page.evaluate(() => {
        const box = document.getElementById("screen").getBoundingClientRect();
        return Math.round(box.width * window.devicePixelRatio * (window.visualViewport?.scale ?? 1));
    });
}

for (const keysShown of [false, true]) {
    test(`zoom and a pinch never make the picture smaller on the screen${keysShown ? ", keys shown" : ""}`, async () => {
        const size = { width: 1280, height: 800 };
        const { context, page } = await openPage({ viewport: size, deviceScaleFactor: 1 });
        if (keysShown) {
            await page.keyboard.press("Tab");
            await page.keyboard.press("Escape");
            await waitUntilIdle(page);
        }
        const atFull = await pictureOnScreen(page);
        const cdp = await context.newCDPSession(page);
        for (const zoom of [2, 4]) {
            // The browser's zoom: as many more device pixels to each CSS pixel,
            // the CSS viewport smaller alike.
            await cdp.send("Emulation.setDeviceMetricsOverride", {
                width: size.width / zoom,
                height: size.height / zoom,
                deviceScaleFactor: zoom,
                mobile: false,
            });
            await page.waitForFunction((ratio) => window.devicePixelRatio === ratio, zoom);
            await page.waitForTimeout(100);
            const zoomed = await pictureOnScreen(page);
            assert.ok(zoomed >= atFull, `at ${zoom * 100}% the picture is ${zoomed} pixels wide, at 100% ${atFull}`);
            if (keysShown) {
                const overlapping = await page.evaluate(() => {
                    const picture = document.getElementById("screen").getBoundingClientRect();
                    return [...document.querySelectorAll(".key:not([hidden])")].filter((key) => {
                        const box = key.getBoundingClientRect();
                        return box.left < picture.right && picture.left < box.right && box.top < picture.bottom && picture.top < box.bottom;
                    }).length;
                });
                assert.equal(overlapping, 0, `at ${zoom * 100}% keys stand over the picture`);
            }
        }
        await cdp.send("Emulation.setDeviceMetricsOverride", { ...size, deviceScaleFactor: 1, mobile: false });
        await page.waitForFunction(() => window.devicePixelRatio === 1);
        await page.waitForTimeout(100);
        assert.equal(await pictureOnScreen(page), atFull, "back at 100%, as before");
        await cdp.send("Emulation.setPageScaleFactor", { pageScaleFactor: 2 });
        await page.waitForFunction(() => window.visualViewport.scale > 1.9);
        await page.waitForTimeout(100);
        const pinched = await pictureOnScreen(page);
        assert.ok(pinched >= 2 * atFull - 2, `pinched twice as large the picture is ${pinched} pixels wide, at 100% ${atFull}`);
        await context.close();
    });
}

test("in forced colours the keys keep an outline and the focus a ring", async () => {
    const { context, page } = await openPage();
    await page.emulateMedia({ forcedColors: "active" });
    await page.keyboard.press("Tab");
    await waitUntilIdle(page);
    const styles = await page.evaluate(() =>
        [...document.querySelectorAll(".key:not([hidden])")].map((key) => {
            const style = getComputedStyle(key);
            return {
                border: style.borderTopStyle !== "none" && Number.parseFloat(style.borderTopWidth) > 0,
                focused: document.activeElement === key,
                ring: style.outlineStyle !== "none" && Number.parseFloat(style.outlineWidth) > 0,
            };
        }),
    );
    assert.ok(styles.length > 0);
    assert.ok(styles.every((style) => style.border), "every key has an outline");
    assert.deepEqual(
        styles.filter((style) => style.focused).map((style) => style.ring),
        [true],
    );
    await context.close();
});

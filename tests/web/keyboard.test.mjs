// The page without a pointer: Tab and Shift+Tab through the key panel,
// one-switch scanning, F4's read-back and a steady cursor, in headless
// Chromium. What the canvas shows after keys
// typed this way is compared, pixel by pixel, with what the headless driver
// draws for the same keys.
import assert from "node:assert/strict";
import { test } from "node:test";

import {
    assertCanvasShows,
    browserForFile,
    canvasPixels,
    headlessPoints,
    pageState,
    recordSpeech,
    waitUntilIdle,
} from "./support.mjs";

const harness = browserForFile();

async function openPage(query = "", options = {}) {
    const context = await harness.browser.newContext({
        viewport: { width: 1024, height: 768 },
        deviceScaleFactor: 1,
        serviceWorkers: "block",
        ...options,
    });
    const page = await context.newPage();
    await page.goto(harness.siteUrl + query);
    await waitUntilIdle(page);
    return { context, page };
}

// What has the keyboard's focus: its name as a screen reader reads it, its
// box, and whether a ring is drawn around it.
async function focused(page) {
    return page.evaluate(() => {
        const element = document.activeElement;
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
            id: element.id,
            name: element.getAttribute("aria-label") ?? element.textContent,
            role: element.getAttribute("role"),
            box: { x: box.x, y: box.y },
            ring: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2,
        };
    });
}

test("Tab shows the panel and reaches every key in the order they are seen, then the typing field", async () => {
    const { context, page } = await openPage();
    assert.equal((await pageState(page)).panelShown, false, "with a mouse the panel waits");
    const visibleKeys = async () => page.locator(".key:visible").count();
    const reached = [];
    for (let i = 0; i < 100; i++) {
        await page.keyboard.press("Tab");
        const now = await focused(page);
        if (now.id === "typing") {
            break;
        }
        assert.ok(now.ring, `${now.name} shows no focus ring`);
        reached.push(now);
    }
    assert.equal((await pageState(page)).panelShown, true, "Tab shows the panel and never hides it");
    assert.equal(reached.length, await visibleKeys(), "every key shown, each once");
    assert.equal(new Set(reached.map((key) => key.name)).size, reached.length);
    for (let i = 1; i < reached.length; i++) {
        const [before, now] = [reached[i - 1].box, reached[i].box];
        assert.ok(now.y > before.y || (now.y === before.y && now.x > before.x), `${reached[i - 1].name} then ${reached[i].name}`);
    }
    // Shift+Tab goes back the other way.
    await page.keyboard.press("Shift+Tab");
    assert.equal((await focused(page)).name, reached.at(-1).name);
    await page.keyboard.press("Shift+Tab");
    assert.equal((await focused(page)).name, reached.at(-2).name);

    // Enter and Space type the focused key; Escape takes the focus back.
    await page.keyboard.press("Escape");
    assert.equal((await focused(page)).id, "typing");
    await page.keyboard.press("Tab");
    const first = (await focused(page)).name;
    await page.keyboard.press("Enter");
    await page.keyboard.press(" ");
    await waitUntilIdle(page);
    assert.equal((await focused(page)).name, first, "the key keeps the focus");
    assert.equal((await pageState(page)).panelShown, true);
    await assertCanvasShows(page, harness.scratch, first.repeat(2));
    // A letter typed on the keyboard goes to the tutor, from the typing field.
    await page.keyboard.press("Tab");
    await page.keyboard.type("a");
    await waitUntilIdle(page);
    assert.equal((await focused(page)).id, "typing");
    await assertCanvasShows(page, harness.scratch, first.repeat(2) + "a");
    await context.close();
});

// Presses the switch (Space) when the focus comes to the answer cell that
// shows each answer, never within the switch's bounce of the press before.
async function switchPick(page, answers) {
    let lastPress = 0;
    for (const answer of answers) {
        await page
            .waitForFunction(
                (wanted) => document.activeElement.dataset.kind === "answer" && document.activeElement.textContent === wanted,
                answer,
                { timeout: 30000, polling: 10 },
            )
            .catch((error) => {
                throw new Error(`the focus never came to the cell ${answer}: ${error.message}`);
            });
        const wait = lastPress + 280 - Date.now();
        if (wait > 0) {
            await page.waitForTimeout(wait);
        }
        await page.keyboard.press(" ");
        lastPress = Date.now();
    }
    await waitUntilIdle(page);
}

test("with ?scansione=1 each line takes one press on the cell of its answer, and looks as in the headless driver", async () => {
    const { context, page } = await openPage("?scansione=1&passo=500");
    assert.equal((await pageState(page)).panelShown, true, "scanning shows the panel");
    // At the title's Enter wait the ring starts on an Enter cell, then the rows.
    const seen = [];
    for (let i = 0; i < 3; i++) {
        await page.waitForFunction(
            (before) => (document.activeElement.getAttribute("aria-label") ?? document.activeElement.textContent) !== before,
            seen.at(-1) ?? null,
        );
        const now = await focused(page);
        assert.ok(now.ring, `${now.name} shows no ring`);
        seen.push(now.name);
    }
    assert.deepEqual(seen, ["INVIO", "riga 2", "riga 3"]);
    const visible = await page.locator(".key:visible").allTextContents();
    assert.ok(!visible.some((label) => label.includes("scansione") || label.includes("tastiera")), "the switch cannot end scanning");
    await switchPick(page, ["INVIO", "5", "n", "R", "90°"]);
    const keys = "\n5\nn\nr\n90°\n";
    assert.equal((await pageState(page)).points, headlessPoints(keys));
    assert.equal((await pageState(page)).points, 200);
    assert.equal((await pageState(page)).panelShown, true, "the switch never hides the panel");
    await assertCanvasShows(page, harness.scratch, keys);
    // The scanning key says it is on; F6 switches scanning off, and the keys
    // are laid out as a keyboard again.
    const scanKey = page.locator('.key[data-kind="scan"]');
    assert.equal(await scanKey.getAttribute("aria-pressed"), "true");
    await page.keyboard.press("F6");
    await waitUntilIdle(page);
    assert.equal((await pageState(page)).scanning, false);
    assert.equal(await scanKey.getAttribute("aria-pressed"), "false");
    assert.equal(await scanKey.isVisible(), true);
    await context.close();
});

test("scanning waits while the voice speaks", async () => {
    const context = await harness.browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: "block" });
    const page = await context.newPage();
    // A speech synthesis that speaks for as long as the test says.
    await page.addInitScript(() => {
        window.pelixarSpeaking = false;
        class Utterance {
            constructor(text) {
                this.text = text;
            }
        }
        const synthesis = {
            speak: () => {},
            cancel: () => {},
            getVoices: () => [],
            get speaking() {
                return window.pelixarSpeaking;
            },
            get pending() {
                return false;
            },
        };
        Object.defineProperty(window, "SpeechSynthesisUtterance", { value: Utterance, configurable: true });
        Object.defineProperty(window, "speechSynthesis", { value: synthesis, configurable: true });
    });
    await page.goto(harness.siteUrl + "?voce=1&scansione=1&passo=300");
    await waitUntilIdle(page);
    await page.evaluate(() => {
        window.pelixarSpeaking = true;
    });
    await page.waitForTimeout(400);
    const held = await focused(page);
    await page.waitForTimeout(1500);
    assert.deepEqual(await focused(page), held, "five steps' time and the ring has not moved");
    await page.evaluate(() => {
        window.pelixarSpeaking = false;
    });
    await page.waitForFunction((name) => (document.activeElement.getAttribute("aria-label") ?? document.activeElement.textContent) !== name, held.name, {
        timeout: 3000,
    });
    await context.close();
});

test("with reduced motion the typing cursor stays lit", async () => {
    const { context, page } = await openPage("", { reducedMotion: "reduce" });
    const { cursor } = await pageState(page);
    for (let i = 0; i < 4; i++) {
        const rgba = await canvasPixels(page);
        const at = 4 * ((cursor.row * 8 - 1) * 320 + (cursor.column - 1) * 8);
        assert.deepEqual([...rgba.slice(at, at + 3)], [255, 255, 255], `the cursor is dark at look ${i}`);
        await page.waitForTimeout(300);
    }
    await context.close();
});

test("F4 and the ascolta key read back the line typed so far, and type nothing", async () => {
    const context = await harness.browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: "block" });
    const page = await context.newPage();
    await recordSpeech(page);
    await page.goto(harness.siteUrl + "?voce=1");
    await waitUntilIdle(page);
    const keys = "\n5\nn\nR";
    for (const key of keys) {
        await page.keyboard.press(key === "\n" ? "Enter" : key);
    }
    await waitUntilIdle(page);
    await page.keyboard.press("F4");
    await page.getByRole("button", { name: "tastiera", exact: true }).click();
    await page.getByRole("button", { name: "ascolta", exact: true }).click();
    const said = await page.evaluate(() => window.pelixarAskedToSay.slice(-2).map((utterance) => utterance.text));
    assert.deepEqual(said, ["R maiuscola", "R maiuscola"]);
    await waitUntilIdle(page);
    await assertCanvasShows(page, harness.scratch, keys);
    await context.close();
});

// The tutor's web page in headless Chromium. The page is served from a local
// server; keys are typed as a pupil types them, and what the canvas shows is
// compared, pixel by pixel, with what the headless driver draws for the same
// keys, the typing cursor's cell aside.
//
// Needs build-web/ (scripts/web), the headless driver (PELIXAR_HEADLESS, or
// build-web-headless/src/app/pelixar-headless) and chromium on PATH.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { createServer } from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const siteDir = process.env.PELIXAR_WEB_DIR ?? path.join(root, "build-web");
const headlessDriver =
    process.env.PELIXAR_HEADLESS ?? path.join(root, "build-web-headless/src/app/pelixar-headless");

const width = 320;
const height = 200;
// The colours of the four colour numbers once the title screen has chosen the
// blue background.
const palette = [
    [0x00, 0x00, 0xaa],
    [0x55, 0xff, 0xff],
    [0xff, 0x55, 0xff],
    [0xff, 0xff, 0xff],
];
const white = palette[3];
const viewport = { width: 1000, height: 600 };

// Keys as the headless driver reads them: "\n" is Enter and "\b" Backspace.
const intoAreas = "\n2\nn\n";
const areasOpening = "\n\n\n\n\n"; // the five waits between the board's drawing steps
const intoAngles = "\n5\nn\n";

let server;
let siteUrl;
let userDataDir;
let browser;

function onPath(name) {
    for (const folder of (process.env.PATH ?? "").split(path.delimiter)) {
        const candidate = path.join(folder, name);
        if (folder && existsSync(candidate)) {
            return candidate;
        }
    }
    return null;
}

const contentTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
};

function serve(folder) {
    const site = createServer(async (request, response) => {
        const name = new URL(request.url, "http://localhost").pathname.replace(/^\/$/, "/index.html");
        const file = path.join(folder, path.normalize(name));
        try {
            if (!file.startsWith(folder + path.sep)) {
                throw new Error("outside the site");
            }
            const body = await readFile(file);
            response.writeHead(200, { "Content-Type": contentTypes[path.extname(file)] ?? "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404);
            response.end();
        }
    });
    return new Promise((resolve) => site.listen(0, "127.0.0.1", () => resolve(site)));
}

// What the headless driver draws for the same keys: 64,000 colour numbers.
function headlessRun(keys, ...options) {
    const run = spawnSync(headlessDriver, options, { input: Buffer.from(keys, "utf8") });
    assert.equal(run.status, 0, `pelixar-headless failed: ${run.stderr}`);
    return run;
}

function headlessPixels(keys) {
    const rawFile = path.join(userDataDir, "surface.raw");
    headlessRun(keys, "--raw", rawFile);
    const pixels = readFileSync(rawFile);
    assert.equal(pixels.length, width * height);
    return pixels;
}

function headlessTextRow(keys, row) {
    return headlessRun(keys, "--text").stdout.toString("utf8").split("\n")[row - 1];
}

async function openPage() {
    const page = await browser.newPage();
    await page.goto(siteUrl);
    await waitUntilIdle(page);
    return page;
}

// The program has read every key typed so far and waits for the next.
async function waitUntilIdle(page) {
    await page.waitForFunction(
        () => pelixarPage.status === "running" && pelixarPage.waitingForKey && pelixarPage.queuedKeys === 0,
    );
}

async function typeKeys(page, keys) {
    for (const key of keys) {
        if (key === "\n") {
            await page.keyboard.press("Enter");
        } else if (key === "\b") {
            await page.keyboard.press("Backspace");
        } else {
            await page.keyboard.type(key);
        }
    }
    await waitUntilIdle(page);
}

async function pageState(page) {
    return page.evaluate(() => ({ ...pelixarPage }));
}

// The canvas's own pixels, as RGBA bytes.
async function canvasPixels(page) {
    const rgba = await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data);
    });
    return Uint8Array.from(rgba);
}

function sameColour(rgba, at, colour) {
    return rgba[at] === colour[0] && rgba[at + 1] === colour[1] && rgba[at + 2] === colour[2];
}

function inCursorBar(cursor, x, y) {
    return (
        x >= (cursor.column - 1) * 8 && x < cursor.column * 8 && y >= cursor.row * 8 - 2 && y < cursor.row * 8
    );
}

// Each surface pixel shows its colour; on the two bottom pixel rows of the
// typing cursor's cell the blinking cursor may stand in white instead.
function assertShows(rgba, expected, cursor) {
    const wrong = [];
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const at = 4 * (y * width + x);
            const colour = palette[expected[y * width + x]];
            const ok = sameColour(rgba, at, colour) || (inCursorBar(cursor, x, y) && sameColour(rgba, at, white));
            if (!ok) {
                wrong.push(`(${x},${y}) shows ${rgba.slice(at, at + 3).join(",")}, not ${colour.join(",")}`);
            }
        }
    }
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} pixels differ`);
}

async function assertCanvasShows(page, keys) {
    const state = await pageState(page);
    assertShows(await canvasPixels(page), headlessPixels(keys), state.cursor);
}

before(async () => {
    assert.ok(existsSync(path.join(siteDir, "index.html")), `${siteDir} is not built (scripts/web)`);
    assert.ok(existsSync(headlessDriver), `${headlessDriver} is not built`);
    const executablePath = onPath("chromium") ?? onPath("chromium-browser");
    assert.ok(executablePath, "chromium is not on PATH");
    server = await serve(siteDir);
    siteUrl = `http://127.0.0.1:${server.address().port}/`;
    userDataDir = await mkdtemp(path.join(os.tmpdir(), "pelixar-chromium-"));
    const args = [
        "--headless",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
    ];
    if (process.getuid?.() === 0) {
        args.push("--no-sandbox");
    }
    browser = await chromium.launchPersistentContext(path.join(userDataDir, "profile"), {
        executablePath,
        headless: true,
        args,
        viewport,
        deviceScaleFactor: 1,
    });
});

after(async () => {
    await browser?.close();
    await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
    if (userDataDir) {
        await rm(userDataDir, { recursive: true, force: true });
    }
});

test("the page opens on the title screen, as the headless driver draws it", async (t) => {
    const page = await openPage();
    const state = await pageState(page);
    t.diagnostic(`first screen shown ${Math.round(state.startUpMs)} ms after the page started`);
    assert.deepEqual(state.cursor, { row: 21, column: 31 }, "the cursor stands after the title's INVIO prompt");
    await assertCanvasShows(page, "");
    await page.close();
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
    assert.deepEqual(box, { x: 100, y: 0, width: 800, height: 600 });
    // Each surface pixel is sampled a quarter in from each of its corners: a
    // smoothed enlargement would blend neighbouring pixels there.
    const shot = await page.screenshot();
    const sampled = await page.evaluate(
        async ({ png, box: b }) => {
            const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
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
            return { samples, left: at(50, 300), right: at(950, 300) };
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
    const restart = page.locator("#restart");
    assert.equal(await restart.isVisible(), true);
    await restart.click();
    await waitUntilIdle(page);
    assert.equal(await page.locator("#ended").isVisible(), false);
    await assertCanvasShows(page, "");
    // The new run reads keys like the first.
    await typeKeys(page, intoAreas);
    await assertCanvasShows(page, intoAreas);
    await page.close();
});

// The page's speech, recorded instead of spoken: in the test page alone,
// speechSynthesis is a recorder of what the page asked it to say.
async function openRecordingPage(query = "") {
    const page = await browser.newPage();
    await page.addInitScript(() => {
        const asked = [];
        window.pelixarAskedToSay = asked;
        class RecordedUtterance {
            constructor(text) {
                this.text = text;
            }
        }
        const recorder = {
            speak: (utterance) => asked.push({ text: utterance.text, lang: utterance.lang }),
            cancel: () => {},
            getVoices: () => [],
        };
        Object.defineProperty(window, "SpeechSynthesisUtterance", { value: RecordedUtterance, configurable: true });
        Object.defineProperty(window, "speechSynthesis", { value: recorder, configurable: true });
    });
    await page.goto(siteUrl + query);
    await waitUntilIdle(page);
    return page;
}

async function askedToSay(page) {
    return page.evaluate(() => window.pelixarAskedToSay.map((utterance) => utterance.text));
}

// What pelixar-headless --voce prints for the same keys, without "voce: ".
function headlessUtterances(keys) {
    return headlessRun(keys, "--voce")
        .stdout.toString("utf8")
        .split("\n")
        .filter((line) => line.startsWith("voce: "))
        .map((line) => line.slice("voce: ".length));
}

test("with ?voce=1 the page says, in Italian, what the headless driver's --voce prints", async () => {
    const page = await openRecordingPage("?voce=1");
    // The areas: a wrong answer, its right-answer panel, the right answer.
    const keys = intoAreas + areasOpening + "7\n\n\n16\n";
    await typeKeys(page, keys);
    const expected = headlessUtterances(keys);
    // The title, the menu, the demo question, five Enter waits, the question,
    // the report, the panel, the question again and its Enter wait.
    assert.equal(expected.length, 13);
    assert.deepEqual(await askedToSay(page), ["voce attiva", ...expected]);
    const languages = await page.evaluate(() => [...new Set(window.pelixarAskedToSay.map((u) => u.lang))]);
    assert.deepEqual(languages, ["it-IT"]);
    assert.equal((await pageState(page)).voice, "on");
    await page.close();
});

test("F2 and the voce button switch the voice, F3 says the last utterance again, and they type nothing", async () => {
    const page = await openRecordingPage();
    const button = page.getByRole("button", { name: "voce" });
    assert.equal(await button.isVisible(), true);
    assert.equal(await button.getAttribute("aria-pressed"), "false");
    assert.deepEqual(await askedToSay(page), [], "the voice is off unless asked for");

    await page.keyboard.press("F2");
    assert.equal(await button.getAttribute("aria-pressed"), "true");
    await page.keyboard.press("F3");
    await typeKeys(page, "\n");
    const [title, menu] = headlessUtterances("\n");
    assert.deepEqual(await askedToSay(page), ["voce attiva", title, menu]);

    // Switched off, it says nothing, neither "voce attiva" nor what comes.
    await page.keyboard.press("F2");
    await page.keyboard.press("F3");
    await typeKeys(page, "1\n");
    assert.equal((await pageState(page)).voice, "off");
    assert.equal((await askedToSay(page)).length, 3);

    await button.click();
    await page.keyboard.press("F3");
    const demoQuestion = headlessUtterances("\n1\n").at(-1);
    assert.deepEqual((await askedToSay(page)).slice(3), ["voce attiva", demoQuestion]);
    await waitUntilIdle(page);
    await assertCanvasShows(page, "\n1\n");
    await page.close();
});

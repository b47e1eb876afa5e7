// What the browser tests share: the site served by the class server, headless
// Chromium, the headless driver's pictures of the same keys, and the checks of
// the canvas against them.
//
// Needs build-web/ (scripts/web), the headless driver (PELIXAR_HEADLESS, or
// build-web-headless/src/app/pelixar-headless) and chromium on PATH.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import { createServer } from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const siteDir = process.env.PELIXAR_WEB_DIR ?? path.join(root, "build-web");
const headlessDriver =
    process.env.PELIXAR_HEADLESS ?? path.join(root, "build-web-headless/src/app/pelixar-headless");

export const width = 320;
export const height = 200;
// The colours of the four colour numbers once the title screen has chosen the
// blue background.
export const palette = [
    [0x00, 0x00, 0xaa],
    [0x55, 0xff, 0xff],
    [0xff, 0x55, 0xff],
    [0xff, 0xff, 0xff],
];
const white = palette[3];

// The page's size where a test tries no size of its own.
export const viewport = { width: 1000, height: 600 };

// Keys as the headless driver reads them ("\n" is Enter, "\b" Backspace):
// from the title into the exercise of the areas or of the angles, and the
// five waits between the board's drawing steps of the areas.
export const intoAreas = "\n2\nn\n";
export const areasOpening = "\n\n\n\n\n";
export const intoAngles = "\n5\nn\n";

function onPath(name) {
    for (const folder of (process.env.PATH ?? "").split(path.delimiter)) {
        const candidate = path.join(folder, name);
        if (folder && existsSync(candidate)) {
            return candidate;
        }
    }
    return null;
}

function freePort() {
    return new Promise((resolve, reject) => {
        const probe = createServer();
        probe.on("error", reject);
        probe.listen(0, "127.0.0.1", () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

// The folder served by the class server (pelixar-headless --servi), as
// scripts/web --serve serves it, on a free port of 127.0.0.1 (or the next
// free one, which it prints): an object with address().port and
// close(callback).
export async function serve(folder) {
    const server = spawn(headlessDriver, ["--servi", "--sito", folder, "--porta", String(await freePort())], {
        stdio: ["ignore", "pipe", "pipe"],
    });
    let errors = "";
    server.stderr.on("data", (data) => {
        errors += data;
    });
    let printed = "";
    const port = await new Promise((resolve) => {
        server.stdout.on("data", (data) => {
            printed += data;
            const found = /http:\/\/localhost:(\d+)\//.exec(printed);
            if (found) {
                resolve(Number(found[1]));
            }
        });
        server.once("exit", () => resolve(null));
    });
    assert.ok(port, `the class server did not start: ${errors}`);
    const exited = new Promise((resolve) => server.once("exit", resolve));
    return {
        address: () => ({ port }),
        close(done) {
            server.kill("SIGTERM");
            exited.then((status) => {
                assert.equal(status, 0, errors);
                done();
            });
        },
    };
}

// The served site, a temporary folder and headless Chromium, for one test file.
export async function startBrowser() {
    assert.ok(existsSync(path.join(siteDir, "index.html")), `${siteDir} is not built (scripts/web)`);
    assert.ok(existsSync(headlessDriver), `${headlessDriver} is not built`);
    const executablePath = onPath("chromium") ?? onPath("chromium-browser");
    assert.ok(executablePath, "chromium is not on PATH");
    const server = await serve(siteDir);
    const scratch = await mkdtemp(path.join(os.tmpdir(), "pelixar-chromium-"));
    const args = [
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
    ];
    if (process.getuid?.() === 0) {
        args.push("--no-sandbox");
    }
    const browser = await chromium.launch({ executablePath, headless: true, args });
    return {
        browser,
        scratch,
        siteUrl: `http://127.0.0.1:${server.address().port}/`,
        async close() {
            await browser.close();
            await new Promise((resolve) => server.close(resolve));
            await rm(scratch, { recursive: true, force: true });
        },
    };
}

// The served site, a temporary folder and headless Chromium (startBrowser),
// started before the test file's tests and closed after them: the object
// returned holds browser, scratch and siteUrl while the tests run. setUp, given
// that object, is the file's own set-up once the browser runs (in the same
// hook: the hooks of a file do not wait for one another).
export function browserForFile(setUp = async () => {}) {
    const harness = {};
    before(async () => {
        Object.assign(harness, await startBrowser());
        await setUp(harness);
    });
    after(async () => {
        await harness.close?.();
    });
    return harness;
}

// In this page alone the browser's speech synthesis is a recorder: what the
// page asks to say gathers in window.pelixarAskedToSay, each utterance as
// { text, lang, rate }.
export async function recordSpeech(page) {
    await page.addInitScript(() => {
        const asked = [];
        window.pelixarAskedToSay = asked;
        class RecordedUtterance {
            constructor(text) {
                this.text = text;
            }
        }
        const recorder = {
            speak: (utterance) => asked.push({ text: utterance.text, lang: utterance.lang, rate: utterance.rate }),
            cancel: () => {},
            getVoices: () => [],
        };
        Object.defineProperty(window, "SpeechSynthesisUtterance", { value: RecordedUtterance, configurable: true });
        Object.defineProperty(window, "speechSynthesis", { value: recorder, configurable: true });
    });
}

// What the headless driver draws for the same keys: 64,000 colour numbers.
function headlessRun(keys, ...options) {
    const run = spawnSync(headlessDriver, options, { input: Buffer.from(keys, "utf8") });
    assert.equal(run.status, 0, `pelixar-headless failed: ${run.stderr}`);
    return run;
}

export function headlessPixels(scratch, keys, ...options) {
    const rawFile = path.join(scratch, "surface.raw");
    headlessRun(keys, ...options, "--raw", rawFile);
    const pixels = readFileSync(rawFile);
    assert.equal(pixels.length, width * height);
    return pixels;
}

// The 25 text rows the headless driver reads back, each ended by a line feed.
export function headlessText(keys) {
    return headlessRun(keys, "--text").stdout.toString("utf8");
}

export function headlessTextRow(keys, row) {
    return headlessText(keys).split("\n")[row - 1];
}

// What the headless driver's --voce prints for the same keys, without "voce: ".
export function headlessUtterances(keys) {
    return headlessRun(keys, "--voce")
        .stdout.toString("utf8")
        .split("\n")
        .filter((line) => line.startsWith("voce: "))
        .map((line) => line.slice("voce: ".length));
}

export function headlessPoints(keys) {
    const state = headlessRun(keys, "--state").stdout.toString("utf8");
    return Number(/^points=(.*)$/m.exec(state)[1]);
}

// A page's console errors (with its uncaught exceptions) and warnings, as
// texts, gathered while the test goes on.
export function watchConsole(page) {
    const seen = { errors: [], warnings: [] };
    page.on("console", (message) => {
        if (message.type() === "error") {
            seen.errors.push(message.text());
        } else if (message.type() === "warning") {
            seen.warnings.push(message.text());
        }
    });
    page.on("pageerror", (error) => seen.errors.push(String(error)));
    return seen;
}

// The builds whose files a page loads (the folder v/VERSION/ of each) and the
// responses refused to it, as they come.
export function watchBuilds(page) {
    const seen = { versions: new Set(), refused: [] };
    page.on("response", (response) => {
        const found = /\/v\/([0-9a-f]{16})\//.exec(response.url());
        if (found) {
            seen.versions.add(found[1]);
        }
        if (response.status() >= 400) {
            seen.refused.push(`${response.status()} ${response.url()}`);
        }
    });
    return seen;
}

// The program has read every key typed so far and waits for the next.
export async function waitUntilIdle(page) {
    await page.waitForFunction(
        () => pelixarPage.status === "running" && pelixarPage.waitingForKey && pelixarPage.queuedKeys === 0,
    );
}

// The page opened in a context of its own (no service worker, so every load
// is the build under test), at the title screen and waiting for a key.
export async function openIdlePage(harness, options = { viewport }) {
    const context = await harness.browser.newContext({ ...options, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(harness.siteUrl);
    await waitUntilIdle(page);
    return { context, page };
}

export async function typeKeys(page, keys) {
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

export async function pageState(page) {
    return page.evaluate(() => ({ ...pelixarPage }));
}

// The canvas's own pixels, as RGBA bytes.
export async function canvasPixels(page) {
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
export function assertShows(rgba, expected, cursor) {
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

export async function assertCanvasShows(page, scratch, keys) {
    const state = await pageState(page);
    assertShows(await canvasPixels(page), headlessPixels(scratch, keys), state.cursor);
}

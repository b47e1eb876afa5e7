// The page for a USB stick that `pelixar --pagina FOLDER --autore TEXT` writes,
// opened from the disk in headless Chromium as a double click opens it: the
// title screen shows the class name on row 12, pixel for pixel as the
// headless driver draws it with --autore, and a ?autore= in the address still
// wins over the name inside the file.
//
// PELIXAR_USB_PAGE is the file written, with the name of PELIXAR_USB_AUTHOR.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";

import {
    assertShows,
    canvasPixels,
    headlessPixels,
    pageState,
    startBrowser,
    viewport,
    waitUntilIdle,
} from "./support.mjs";

const usbPage = process.env.PELIXAR_USB_PAGE;
const author = process.env.PELIXAR_USB_AUTHOR;
const headlessDriver = process.env.PELIXAR_HEADLESS;

let harness;
let context;

before(async () => {
    assert.ok(usbPage && author, "PELIXAR_USB_PAGE and PELIXAR_USB_AUTHOR name the page written and its name");
    harness = await startBrowser();
    context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1, offline: true });
});

after(async () => {
    await harness?.close();
});

async function openFile(query = "") {
    const page = await context.newPage();
    await page.goto(pathToFileURL(usbPage).href + query);
    await waitUntilIdle(page);
    return page;
}

function headlessRow(row, ...options) {
    const run = spawnSync(headlessDriver, [...options, "--text"], { input: "" });
    assert.equal(run.status, 0, `pelixar-headless failed: ${run.stderr}`);
    return run.stdout.toString("utf8").split("\n")[row - 1];
}

test("the page written by pelixar --pagina starts with the class name inside it", async () => {
    assert.match(headlessRow(12, "--autore", author), new RegExp(author), "the headless driver shows the name on row 12");
    const page = await openFile();
    assertShows(await canvasPixels(page), headlessPixels(harness.scratch, "", "--autore", author), (await pageState(page)).cursor);
    await page.close();
});

test("a ?autore= in the address wins over the name inside the file", async () => {
    const page = await openFile("?autore=CLASSE%205A");
    assertShows(
        await canvasPixels(page),
        headlessPixels(harness.scratch, "", "--autore", "CLASSE 5A"),
        (await pageState(page)).cursor,
    );
    await page.close();
});

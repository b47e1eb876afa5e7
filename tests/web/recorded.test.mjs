// Recorded runs (tests/recorded_runs/) typed on the page: each ends on the
// screen the headless driver draws for the same keys, or, for a run that ends
// the program, on the page's end. A run goes through every kind of wait for a
// key the lesson has, so a function of the lesson's WebAssembly that waits
// for a key and was built as one that never does would show here. The runs of
// random bytes are left out: their control characters are no text a page's
// text field takes.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { assertCanvasShows, browserForFile, waitUntilIdle } from "./support.mjs";

const runsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../recorded_runs");
const runs = ["allright", "demo3", "demo6", "minus428", "star622", "wrong0", "wrong3", "wrong5"];

let context;
const harness = browserForFile(async ({ browser }) => {
    context = await browser.newContext({ viewport: { width: 1000, height: 600 }, serviceWorkers: "block" });
});

for (const run of runs) {
    test(`the recorded run ${run} typed on the page ends as in the headless driver`, async () => {
        const keys = readFileSync(path.join(runsDir, `${run}.keys`), "utf8");
        const page = await context.newPage();
        await page.goto(harness.siteUrl);
        await waitUntilIdle(page);
        for (const key of keys) {
            if (key === "\n") {
                await page.keyboard.press("Enter");
            } else {
                await page.keyboard.insertText(key);
            }
        }
        await page.waitForFunction(
            () => pelixarPage.status === "ended" || (pelixarPage.waitingForKey && pelixarPage.queuedKeys === 0),
        );
        if ((await page.evaluate(() => pelixarPage.status)) === "ended") {
            assert.match(keys, /^-$/m, "only a run that types the command word '-' ends");
            assert.equal(await page.locator("#ended").isVisible(), true);
        } else {
            await assertCanvasShows(page, harness.scratch, keys);
        }
        await page.close();
    });
}

// The page's voice in headless Chromium. In the test page alone the browser's
// speech synthesis is a recorder, so the test reads what the page asked to
// say, and compares it with what the headless driver's --voce prints for the
// same keys: the utterances come from the lesson, the same in both.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import path from "node:path";
import vm from "node:vm";

import {
    areasOpening,
    assertCanvasShows,
    browserForFile,
    headlessUtterances,
    intoAreas,
    pageState,
    recordSpeech,
    siteDir,
    typeKeys,
    waitUntilIdle,
} from "./support.mjs";

let context;
const harness = browserForFile(async ({ browser }) => {
    context = await browser.newContext({
        viewport: { width: 1000, height: 600 },
        deviceScaleFactor: 1,
        serviceWorkers: "block",
    });
});

async function openRecordingPage(query = "") {
    const page = await context.newPage();
    await recordSpeech(page);
    await page.goto(harness.siteUrl + query);
    await waitUntilIdle(page);
    return page;
}

async function askedToSay(page) {
    return page.evaluate(() => window.pelixarAskedToSay.map((utterance) => utterance.text));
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

test("F2 and the voce key beside the picture switch the voice, F3 says the last utterance again, and they type nothing", async () => {
    const page = await openRecordingPage();
    const button = page.getByRole("button", { name: "voce", exact: true });
    assert.equal(await button.isVisible(), true);
    const picture = await page.locator("#screen").boundingBox();
    const key = await button.boundingBox();
    assert.ok(picture.x + picture.width <= key.x, "the voce key stands beside the picture");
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
    await assertCanvasShows(page, harness.scratch, "\n1\n");
    await page.close();
});

// The voice's own rules, in Node: the site's voice.js (web/voice.js with the
// rules the build writes into it) run on a synthesis that logs what it is
// asked, as the browser's queues what it is given.
function voiceInNode(speedSetting = null) {
    const log = [];
    const warnings = [];
    const synthesis = {
        speak: (utterance) => log.push(`speak ${utterance.text} @${utterance.rate}`),
        cancel: () => log.push("cancel"),
        getVoices: () => [],
    };
    class Utterance {
        constructor(text) {
            this.text = text;
        }
    }
    const sandbox = { console: { warn: (text) => warnings.push(text) } };
    vm.createContext(sandbox);
    vm.runInContext(readFileSync(path.join(siteDir, "voice.js"), "utf8"), sandbox);
    const voice = sandbox.createPelixarVoice(synthesis, Utterance, speedSetting);
    return { voice, log, warnings };
}

test("the lesson's utterances are queued; repeat, sayNow and an utterance said now interrupt", () => {
    const { voice, log } = voiceInNode();
    voice.say("silent");
    assert.deepEqual(log, [], "off, it says nothing");
    voice.switchOn();
    voice.say("hai scritto 7, guarda meglio, premi invio");
    voice.say("giusto è, 16, premi invio");
    assert.deepEqual(log, [
        "cancel",
        "speak voce attiva @0.9",
        "speak hai scritto 7, guarda meglio, premi invio @0.9",
        "speak giusto è, 16, premi invio @0.9",
    ]);
    log.length = 0;
    voice.sayNow("7");
    voice.repeat();
    voice.say("il programma è finito. arrivederci!", true);
    assert.deepEqual(log, [
        "cancel",
        "speak 7 @0.9",
        "cancel",
        "speak giusto è, 16, premi invio @0.9",
        "cancel",
        "speak il programma è finito. arrivederci! @0.9",
    ]);
});

test("?velocita= sets the speed from 0.5 to 1.5, and anything else keeps the voice's pace", () => {
    const cases = [
        [null, 0.9, 0],
        ["0.5", 0.45, 0],
        ["1,5", 1.35, 0],
        ["1", 0.9, 0],
        ["0.4", 0.9, 1],
        ["1.6", 0.9, 1],
        ["abc", 0.9, 1],
        ["", 0.9, 1],
    ];
    for (const [setting, rate, warned] of cases) {
        const { voice, log, warnings } = voiceInNode(setting);
        voice.switchOn();
        assert.equal(Number(log[1].split("@")[1]).toFixed(3), rate.toFixed(3), `?velocita=${setting}`);
        assert.equal(warnings.length, warned, `?velocita=${setting}`);
    }
});

test("with ?voce=1 the end of the program is said after the command word -", async () => {
    const page = await openRecordingPage("?voce=1");
    await typeKeys(page, "\n");
    await page.keyboard.type("-");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => pelixarPage.status === "ended");
    const said = await askedToSay(page);
    assert.equal(said.at(-1), headlessUtterances("\n-\n").at(-1));
    assert.equal(said.at(-1), "il programma è finito. arrivederci!");
    await page.close();
});

test("?velocita=0.5 in the address makes the page's voice slower", async () => {
    const page = await openRecordingPage("?voce=1&velocita=0.5");
    const rates = await page.evaluate(() => [...new Set(window.pelixarAskedToSay.map((u) => u.rate))]);
    assert.deepEqual(rates, [0.45]);
    await page.close();
});

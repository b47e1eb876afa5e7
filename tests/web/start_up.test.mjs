// The page's start in headless Chromium: its Content-Security-Policy, served
// (with the class server's policy as well) and from a file; the settings
// written into the page and the address's own; a refused ?autore=, which
// leaves the build's line with a notice; ?esercizio=N, which starts where
// Enter, N and Enter lead, and a refused one, which keeps to the title with a
// notice; an error during start-up, which ends on the failure screen; a
// browser that refuses what the page asks of it, which leaves the lesson
// running.
import assert from "node:assert/strict";
import { readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import {
    assertCanvasShows,
    assertShows,
    browserForFile,
    canvasPixels,
    headlessPixels,
    headlessUtterances,
    intoAreas,
    pageState,
    siteDir,
    typeKeys,
    viewport,
    waitUntilIdle,
    watchConsole,
} from "./support.mjs";

const harness = browserForFile();

const singleFileUrl = () => pathToFileURL(path.join(siteDir, "pelixar.html")).href;
const places = { served: () => harness.siteUrl, "from a file": singleFileUrl };

// The warnings but those of the test's own doing: the service worker it
// blocks, the canvas it reads back.
function ownWarnings(seen) {
    return seen.warnings.filter(
        (text) => !text.startsWith("Service Worker registration blocked") && !text.startsWith("Canvas2D:"),
    );
}

async function newPage() {
    const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.addInitScript(() => {
        window.policyViolations = [];
        document.addEventListener("securitypolicyviolation", (event) =>
            window.policyViolations.push(`${event.violatedDirective} ${event.blockedURI}`),
        );
    });
    return { context, page, seen: watchConsole(page) };
}

for (const [where, url] of Object.entries(places)) {
    test(`${where}, the page runs under its Content-Security-Policy with no console error`, async () => {
        const { context, page, seen } = await newPage();
        await page.goto(url());
        await waitUntilIdle(page);
        await assertCanvasShows(page, harness.scratch, "");
        await typeKeys(page, intoAreas);
        await assertCanvasShows(page, harness.scratch, intoAreas);
        assert.deepEqual(seen.errors, []);
        assert.deepEqual(ownWarnings(seen), []);
        assert.deepEqual(await page.evaluate(() => window.policyViolations), []);

        // The policy holds: a script put into the page runs not.
        const ran = await page.evaluate(async () => {
            const script = document.createElement("script");
            script.textContent = "window.injectedScriptRan = true;";
            document.head.append(script);
            await new Promise((resolve) => setTimeout(resolve, 50));
            return window.injectedScriptRan === true;
        });
        assert.equal(ran, false);
        assert.match((await page.evaluate(() => window.policyViolations)).join(), /script-src/);
        await context.close();
    });
}

test("the settings written into the one-file page are read, and the address overrides them key by key", async () => {
    const copy = path.join(harness.scratch, "written.html");
    const original = await readFile(path.join(siteDir, "pelixar.html"), "utf8");
    const written = original.replace(
        '<meta name="pelixar-settings" content="">',
        '<meta name="pelixar-settings" content="autore=CLASSE%204B&amp;voce=1">',
    );
    assert.notEqual(written, original);
    await writeFile(copy, written);

    const { context, page, seen } = await newPage();
    await page.goto(pathToFileURL(copy).href);
    await waitUntilIdle(page);
    assertShows(await canvasPixels(page), headlessPixels(harness.scratch, "", "--autore", "CLASSE 4B"),
        (await pageState(page)).cursor);
    assert.equal((await pageState(page)).voice, "on");
    assert.deepEqual(seen.errors, [], "the written settings changed no script the policy allows");

    await page.goto(pathToFileURL(copy).href + "?voce=0");
    await waitUntilIdle(page);
    assertShows(await canvasPixels(page), headlessPixels(harness.scratch, "", "--autore", "CLASSE 4B"),
        (await pageState(page)).cursor);
    assert.equal((await pageState(page)).voice, "off");

    await page.goto(pathToFileURL(copy).href + "?autore=SCUOLA%20DI%20CITT%C3%80");
    await waitUntilIdle(page);
    assertShows(await canvasPixels(page), headlessPixels(harness.scratch, "", "--autore", "SCUOLA DI CITTÀ"),
        (await pageState(page)).cursor);
    assert.equal((await pageState(page)).voice, "on");
    await context.close();
});

// A text the page refuses itself, before the lesson sees it, and one the
// author line's rule refuses: each leaves the build's line, with a notice and
// a warning that say why. The longest address a server takes is far shorter
// than one a file or the service worker takes.
const refusedNames = [
    ["from a file", "1,311,000 letters", `?autore=${"A".repeat(1311000)}`,
        "troppo lungo, 1311000 byte: la pagina ne legge al più 1024"],
    ["served", "1,025 letters", `?autore=${"A".repeat(1025)}`, "troppo lungo, 1025 byte: la pagina ne legge al più 1024"],
    ["from a file", "a NUL", "?autore=CLASSE%004B",
        "il carattere 7, un carattere di controllo (U+0000), non si può scrivere sullo schermo"],
    ["served", "a NUL", "?autore=CLASSE%004B",
        "il carattere 7, un carattere di controllo (U+0000), non si può scrivere sullo schermo"],
    ["served", "a character the screen lacks", "?autore=5%20%E2%82%AC",
        'il carattere 3, "€" (euro, U+20AC), non si può scrivere sullo schermo'],
];

for (const [where, name, query, why] of refusedNames) {
    test(`${where}, ?autore= with ${name} shows a notice and the build's line`, async () => {
        const { context, page, seen } = await newPage();
        await page.goto(places[where]() + query);
        await waitUntilIdle(page);
        await assertCanvasShows(page, harness.scratch, "");
        assert.deepEqual(ownWarnings(seen), [`pelixar: ?autore= nome della classe: ${why}`]);
        assert.deepEqual(seen.errors, []);
        const notice = page.getByRole("alert");
        assert.equal(await notice.isVisible(), true);
        assert.equal(
            await notice.innerText(),
            `Il nome della classe dato alla pagina non si può usare (${why}): il titolo mostra quello di sempre. ` +
                "Il nome si cambia nell'indirizzo della pagina, dopo ?autore=.",
        );
        // The notice stays until a key, which goes to the program as well.
        await typeKeys(page, "\n");
        assert.equal(await notice.isVisible(), false);
        await assertCanvasShows(page, harness.scratch, "\n");
        await context.close();
    });
}

// A name refused in the settings written into the page is changed there.
test("a name refused in the page's own settings shows a notice that says where it is changed", async () => {
    const copy = path.join(harness.scratch, "refused.html");
    const original = await readFile(path.join(siteDir, "pelixar.html"), "utf8");
    await writeFile(copy, original.replace('<meta name="pelixar-settings" content="">',
        '<meta name="pelixar-settings" content="autore=CLASSE%204%E2%80%93B">'));
    const { context, page } = await newPage();
    await page.goto(pathToFileURL(copy).href);
    await waitUntilIdle(page);
    assert.equal(
        await page.getByRole("alert").innerText(),
        "Il nome della classe dato alla pagina non si può usare (il carattere 9, \"–\" (trattino lungo, U+2013), " +
            "non si può scrivere sullo schermo): il titolo mostra quello di sempre. Il nome si cambia nelle " +
            "impostazioni scritte nella pagina: la si scrive di nuovo con pelixar --pagina e --autore.",
    );
    await context.close();
});

// ?esercizio=N: the first picture is that of the keys Enter, N and Enter, and
// the live region holds only what the demo question says.
for (const exercise of [1, 2, 3, 4, 5, 6]) {
    test(`?esercizio=${exercise} starts at the demo question of exercise ${exercise}`, async () => {
        const { context, page, seen } = await newPage();
        await page.goto(harness.siteUrl + `?esercizio=${exercise}`);
        await waitUntilIdle(page);
        const keys = `\n${exercise}\n`;
        await assertCanvasShows(page, harness.scratch, keys);
        assert.equal((await pageState(page)).frames, 1);
        const said = await page.locator('[role="log"][aria-live="polite"] p').allInnerTexts();
        assert.deepEqual(said, headlessUtterances(keys).slice(-1));
        assert.equal(await page.getByRole("alert").isVisible(), false);
        assert.deepEqual(ownWarnings(seen), []);
        await context.close();
    });
}

test("the exercise written into the one-file page is where a double click starts; * leads to the menu", async () => {
    const copy = path.join(harness.scratch, "lesson.html");
    const original = await readFile(path.join(siteDir, "pelixar.html"), "utf8");
    await writeFile(copy, original.replace('<meta name="pelixar-settings" content="">',
        '<meta name="pelixar-settings" content="esercizio=5">'));
    const { context, page } = await newPage();
    await page.goto(pathToFileURL(copy).href);
    await waitUntilIdle(page);
    await assertCanvasShows(page, harness.scratch, "\n5\n");
    await typeKeys(page, "*\n");
    await assertCanvasShows(page, harness.scratch, "\n5\n*\n");
    await context.close();
});

// A text that names no exercise keeps the page to the title, with a notice
// (under the author line's when both are refused) and a warning.
for (const query of ["?esercizio=0", "?esercizio=7", "?esercizio=x", "?esercizio=9&autore=5%20%E2%82%AC"]) {
    test(`${query} keeps the page to the title with a notice`, async () => {
        const { context, page, seen } = await newPage();
        await page.goto(harness.siteUrl + query);
        await waitUntilIdle(page);
        await assertCanvasShows(page, harness.scratch, "");
        const notice = page.getByRole("alert");
        assert.equal(await notice.isVisible(), true);
        const lines = (await notice.innerText()).split("\n");
        assert.equal(
            lines.at(-1),
            "L'esercizio dato alla pagina non si può usare (ci vuole un numero da 1 a 6): la pagina parte dal titolo.",
        );
        assert.equal(lines.length, query.includes("autore") ? 2 : 1);
        assert.ok(ownWarnings(seen).includes("pelixar: ?esercizio= vuole il numero di un esercizio, da 1 a 6"));
        await typeKeys(page, "\n");
        assert.equal(await notice.isVisible(), false);
        await context.close();
    });
}

// What goes wrong where the page starts: the lesson's WebAssembly is broken,
// or a call into the lesson throws inside a promise's callback.
const startUpFaults = [
    {
        name: "the lesson's WebAssembly is broken",
        async arrange(page) {
            await page.route("**/pelixar-core.wasm", (route) =>
                route.fulfill({ status: 200, contentType: "application/wasm", body: Buffer.from("not a module") }),
            );
        },
    },
    {
        name: "the lesson throws when the run starts",
        async arrange(page) {
            await page.route("**/pelixar-core.js", async (route) => {
                const glue = await (await route.fetch()).text();
                const failing =
                    "\nconst createWorkingCore = createPelixarCore;\n" +
                    "createPelixarCore = (settings) => createWorkingCore(settings).then((core) => {\n" +
                    '    core.ccall = () => { throw new RangeError("the run cannot start"); };\n' +
                    "    return core;\n" +
                    "});\n";
                await route.fulfill({ status: 200, contentType: "text/javascript", body: glue + failing });
            });
        },
    },
];

for (const { name, arrange } of startUpFaults) {
    test(`when ${name}, the page shows that the program could not start`, async () => {
        const { context, page, seen } = await newPage();
        await arrange(page);
        await page.goto(harness.siteUrl);
        await page.waitForFunction(() => window.pelixarPage?.status === "failed");
        assert.equal(await page.locator("#failed").innerText(), "Il programma non si è potuto avviare.");
        assert.equal(await page.locator("#failed").isVisible(), true);
        assert.equal(await page.locator("#loading").isVisible(), false);
        assert.equal(await page.locator("#screen").isVisible(), false);
        assert.ok(seen.errors.some((text) => text.startsWith("pelixar:")), seen.errors.join("\n"));
        await context.close();
    });
}

// What a browser may refuse while the page starts: each call throws (as
// Firefox's do where it deletes a site's data on closing, or where storage is
// forbidden) or is missing, and the lesson still shows its title and its menu.
const refusals = {
    "the service worker's registration throws": () => {
        ServiceWorkerContainer.prototype.register = () => {
            throw new DOMException("The operation is insecure.", "SecurityError");
        };
    },
    "navigator.serviceWorker throws": () => {
        Object.defineProperty(Navigator.prototype, "serviceWorker", {
            get() {
                throw new DOMException("The operation is insecure.", "SecurityError");
            },
        });
    },
    "there is no service worker": () => {
        delete Navigator.prototype.serviceWorker;
    },
    "speech synthesis throws, with the voice asked for": () => {
        Object.defineProperty(window, "speechSynthesis", {
            get() {
                throw new DOMException("refused", "NotAllowedError");
            },
        });
    },
    "speech synthesis throws when it speaks, with the voice asked for": () => {
        for (const name of ["speak", "cancel", "getVoices"]) {
            window.SpeechSynthesis.prototype[name] = () => {
                throw new DOMException("refused", "NotAllowedError");
            };
        }
    },
    "matchMedia throws": () => {
        window.matchMedia = () => {
            throw new TypeError("refused");
        };
    },
    "visualViewport throws": () => {
        Object.defineProperty(window, "visualViewport", {
            get() {
                throw new DOMException("refused", "SecurityError");
            },
        });
    },
    "caches and storage throw": () => {
        for (const name of ["caches", "localStorage", "sessionStorage", "indexedDB"]) {
            Object.defineProperty(window, name, {
                get() {
                    throw new DOMException("The operation is insecure.", "SecurityError");
                },
            });
        }
    },
};

for (const [name, refuse] of Object.entries(refusals)) {
    test(`when ${name}, the lesson starts and shows its menu`, async () => {
        // The service worker is allowed here, so that its registration is really asked for.
        const context = await harness.browser.newContext({ viewport, deviceScaleFactor: 1 });
        const page = await context.newPage();
        const seen = watchConsole(page);
        try {
            await page.addInitScript(refuse);
            await page.goto(`${harness.siteUrl}?voce=1`);
            await waitUntilIdle(page);
            await assertCanvasShows(page, harness.scratch, "");
            await typeKeys(page, "\n");
            await assertCanvasShows(page, harness.scratch, "\n");
            assert.equal((await pageState(page)).status, "running");
            assert.equal(await page.locator("#failed").isVisible(), false);
            assert.deepEqual(seen.errors, []);
        } finally {
            await context.close();
        }
    });
}

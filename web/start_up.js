// What the page settles before the lesson runs, run before every other script
// of the page (all of them deferred, so that they load at once and run in
// order once the page is read):
//
// - Its settings: first those written into the page itself, in
//   <meta name="pelixar-settings" content="autore=CLASSE%204B&voce=1"> (a page
//   written for a class carries them there, as data), then the address's own
//   query (?autore=..., ?voce=1), which overrides them key by key.
// - The author line (autore): a text of more than 1,024 bytes or holding a NUL
//   is refused here, before any of it reaches the lesson; the lesson's own rule
//   judges the rest. A refused text leaves the build's line on the title
//   screen, with a warning in the console and a short notice on the page, read
//   out by screen readers, until the first key or touch, which says where the
//   name is changed: in the address, or in the settings written into the page.
// - Any error before the title screen is shown, thrown at once or later (in a
//   promise's callback, or a promise rejected with no one to catch it), ends on
//   the page's "non si è potuto avviare" screen instead of a blank page.
// - The exercise to start at (esercizio), a number from 1 to 6, as the
//   lesson's own rule reads it: the run starts at its demo question. Any other
//   text keeps the page to the title screen, with a warning and a notice as
//   for a refused author line.
// - What the browser may refuse (a service worker, speech synthesis, media
//   queries, the visual viewport, caches and storage, which throw where a
//   browser forbids them, as one that deletes a site's data on closing does)
//   is asked through guarded(): a refusal is a warning in the console, and the
//   lesson goes on without it.
"use strict";

const pelixarStartUp = (() => {
    const authorKey = "autore";
    const exerciseKey = "esercizio";
    const maxAuthorBytes = 1024;

    function readSettings() {
        const meta = document.querySelector('meta[name="pelixar-settings"]');
        const settings = new URLSearchParams(meta ? meta.content : "");
        const address = new URLSearchParams(window.location.search);
        for (const key of new Set(address.keys())) {
            settings.delete(key);
            for (const value of address.getAll(key)) {
                settings.append(key, value);
            }
        }
        return settings;
    }

    const settings = readSettings();

    // A second notice goes under the first, which stays.
    function showNotice(text) {
        const notice = document.getElementById("notice");
        const line = document.createElement("span");
        line.textContent = text;
        if (!notice.hidden) {
            notice.append(document.createElement("br"));
        } else {
            notice.replaceChildren();
        }
        notice.append(line);
        notice.hidden = false;
        const hide = () => {
            notice.hidden = true;
            window.removeEventListener("keydown", hide, true);
            window.removeEventListener("pointerdown", hide, true);
        };
        window.addEventListener("keydown", hide, true);
        window.addEventListener("pointerdown", hide, true);
    }

    // Why the page refuses the text without asking the lesson, or null.
    function pageRefusal(text) {
        const bytes = new TextEncoder().encode(text).length;
        if (bytes > maxAuthorBytes) {
            return `troppo lungo, ${bytes} byte: la pagina ne legge al più ${maxAuthorBytes}`;
        }
        const nul = Array.from(text).indexOf("\0");
        if (nul >= 0) {
            return `il carattere ${nul + 1}, un carattere di controllo (U+0000), non si può scrivere sullo schermo`;
        }
        return null;
    }

    let author; // the text for the lesson, once settled: null for the build's line

    // The author line's text for the lesson's run, settled at the first call:
    // the setting's text, or null when there is none or it is refused.
    function authorText(core) {
        if (author !== undefined) {
            return author;
        }
        author = settings.get(authorKey);
        if (author === null) {
            return author;
        }
        const reason = pageRefusal(author);
        const refusal =
            reason === null
                ? core.ccall("pelixar_author_refusal", "string", ["string"], [author])
                : `nome della classe: ${reason}`;
        if (refusal !== "") {
            author = null;
            console.warn(`pelixar: ?${authorKey}= ${refusal}`);
            const why = refusal.replace(/^nome della classe: /, "");
            // Where the name is changed: where it came from.
            const where = new URLSearchParams(window.location.search).has(authorKey)
                ? "nell'indirizzo della pagina, dopo ?autore="
                : "nelle impostazioni scritte nella pagina: la si scrive di nuovo con pelixar --pagina e --autore";
            showNotice(
                `Il nome della classe dato alla pagina non si può usare (${why}): il titolo mostra quello di sempre. Il nome si cambia ${where}.`,
            );
        }
        return author;
    }

    let exercise; // the exercise to start at, once settled: 0 for the title screen

    // The exercise the run starts at, settled at the first call: the
    // setting's, or 0 when there is none or it is refused.
    function exerciseNumber(core) {
        if (exercise !== undefined) {
            return exercise;
        }
        const text = settings.get(exerciseKey);
        exercise = 0;
        if (text === null) {
            return exercise;
        }
        if (pageRefusal(text) === null) {
            exercise = core.ccall("pelixar_exercise_named", "number", ["string"], [text]);
        }
        if (exercise === 0) {
            console.warn(`pelixar: ?${exerciseKey}= vuole il numero di un esercizio, da 1 a 6`);
            showNotice("L'esercizio dato alla pagina non si può usare (ci vuole un numero da 1 a 6): la pagina parte dal titolo.");
        }
        return exercise;
    }

    // An error while the page starts: the failure screen, once.
    function failed(error) {
        const page = window.pelixarPage;
        if (page && (page.startUpMs !== null || page.status === "failed")) {
            return;
        }
        if (page) {
            page.status = "failed";
        }
        for (const id of ["screen", "panel", "loading", "ended"]) {
            document.getElementById(id).hidden = true;
        }
        document.getElementById("failed").hidden = false;
        console.error("pelixar:", error);
    }

    // What call() gives, or `otherwise` when the browser refuses it (it throws).
    function guarded(what, call, otherwise = undefined) {
        try {
            return call();
        } catch (error) {
            console.warn(`pelixar: ${what}: ${error}`);
            return otherwise;
        }
    }

    window.addEventListener("error", (event) => failed(event.error ?? event.message));
    window.addEventListener("unhandledrejection", (event) => failed(event.reason));

    return { settings, authorText, exerciseNumber, guarded };
})();

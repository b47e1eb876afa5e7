// What a screen reader gets of the page, whose picture is a canvas:
//
// - every utterance the voice would say (the same words, the voice on or off),
//   and what "ripeti" and "ascolta" say, goes into a polite live region, so
//   that a screen reader reads the questions, the feedback and the right
//   answer by itself;
// - the typing field holds the line being typed, as the lesson keeps it
//   (pelixar_typed_line), so that the reader echoes and reads back the typed
//   letters; Enter empties it;
// - the screen's 25 text rows, read back from its pixels (pelixar_screen_text),
//   stand in the page as text, hidden from sight and never announced, for the
//   reader's own keys to go through.
//
// The page script calls said() with each utterance, shown() with each surface
// shown, and takes typed text through typedText().
"use strict";

const pelixarScreenReader = (() => {
    // The live region keeps the latest utterances only.
    const keptUtterances = 20;
    const unheard = "\u200b";
    const spoken = document.getElementById("spoken");
    const screenText = document.getElementById("screen-text");
    const typing = document.getElementById("typing");
    // The field's text the last time the page set it or took typed text from it.
    let fieldText = typing.value;

    function setField(text) {
        typing.value = text;
        fieldText = text;
        typing.setSelectionRange(text.length, text.length);
    }

    // A cell of the picture that holds no character (a line, a fill) is read
    // back as "▒"; for a screen reader it is a blank, not a run of shade signs.
    function showRows(text) {
        // The 25 rows, and the place a question points at as a row of its own.
        const lines = text.split("\n");
        if (lines.at(-1) === "") {
            lines.pop();
        }
        const rows = lines.slice(0, 26).map((row) => row.replaceAll("\u2592", " ").trimEnd());
        while (screenText.children.length < rows.length) {
            screenText.append(document.createElement("p"));
        }
        while (screenText.children.length > rows.length) {
            screenText.lastElementChild.remove();
        }
        rows.forEach((row, index) => {
            const line = screenText.children[index];
            if (line.textContent !== row) {
                line.textContent = row;
            }
        });
    }

    return {
        // Each addition differs from the one before in its text, also when the
        // words are the same ("premi invio" after "premi invio"): a screen
        // reader that drops a repeated announcement as a duplicate says it. The
        // difference is a zero-width space at the end, which no one hears.
        said(text) {
            const line = document.createElement("p");
            const before = spoken.lastElementChild?.textContent ?? null;
            line.textContent = before === text ? text + unheard : text;
            spoken.append(line);
            while (spoken.children.length > keptUtterances) {
                spoken.firstElementChild.remove();
            }
        },

        shown(core) {
            setField(core.UTF8ToString(core._pelixar_typed_line()));
            showRows(core.UTF8ToString(core._pelixar_screen_text()));
        },

        // What was typed into the field since the page last saw it; the field
        // keeps it until the lesson's line takes its place.
        typedText() {
            const before = fieldText;
            const now = typing.value;
            fieldText = now;
            let kept = 0;
            while (kept < before.length && kept < now.length && before[kept] === now[kept]) {
                kept++;
            }
            return now.slice(kept);
        },
    };
})();

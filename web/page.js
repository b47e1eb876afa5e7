// The page around the tutor. It loads the lesson (pelixar-core.js and its
// WebAssembly), shows each surface the lesson hands over on the canvas with a
// blinking typing cursor drawn only there, and hands every event of the
// keyboard, the pointer and the key panel to the lesson's input model
// (pelixar_input_*), which holds every rule between them and the lesson's
// keys; the page does what each answer says (switch full screen or the
// voice, lay the keys out again) and draws the result. Events that come while
// the lesson loads are kept, in order, for the model. When the program ends
// ("-") the page says so and offers a new run.
//
// On a touch screen (at the first touch, or from the start where the pointer
// is coarse) and by its "tastiera" button, the page shows the key panel that
// the window shows too: the same keys, laid out by the lesson's own rules
// (pelixar_panel_layout) so that the 4:3 picture and the keys never overlap.
// While it is shown the device's own keyboard stays shut. The keyboard's
// focus goes where the model says: the typing field, a key of the panel (Tab
// and Shift+Tab), or the row or key that one-switch scanning highlights
// (?scansione=1, a step of ?passo=MS); each row of keys is a group named
// "riga 1", "riga 2"... With the system's reduced motion the cursor stays lit.
// ?esercizio=N starts each run at exercise N's demo question (start_up.js).
//
// The voice (voice.js) speaks what the lesson hands over to be read aloud. It
// is off unless the address asks for it (?voce=1).
//
// window.pelixarPage tells how the run goes, for a look from the browser's
// console and for the browser test.
"use strict";

(() => {
    const surfaceWidth = 320;
    const surfaceHeight = 200;
    // Keys of at least 44 CSS pixels, a finger's width, 4 pixels apart; on a
    // phone upright they narrow down to 34 across, as its own keyboard's do.
    const minKey = 44;
    const keyGap = 4;
    const narrowKey = 34;
    // The device's pixels per CSS pixel as the page loaded: a rise since is
    // the browser's zoom, under which the picture keeps its size on the screen.
    const loadedRatio = window.devicePixelRatio || 1;

    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", { alpha: false });
    const image = context.createImageData(surfaceWidth, surfaceHeight);
    const typing = document.getElementById("typing");
    const loading = document.getElementById("loading");
    const ended = document.getElementById("ended");
    const failed = document.getElementById("failed");
    const restart = document.getElementById("restart");
    const panel = document.getElementById("panel");
    const stage = document.getElementById("stage");
    // The settings: those written into the page, then its address's
    // (start_up.js).
    const settings = pelixarStartUp.settings;
    const guarded = pelixarStartUp.guarded;
    const speed = settings.get("velocita");
    const voice = createPelixarVoice(
        guarded("speechSynthesis", () => window.speechSynthesis, null),
        guarded("SpeechSynthesisUtterance", () => window.SpeechSynthesisUtterance, null),
        speed,
    );

    let core = null;
    const page = {
        status: "loading", // then "running", "ended" or "failed"
        startUpMs: null, // from the page's start to the first surface shown
        frames: 0,
        waitingForKey: false,
        get queuedKeys() {
            return core === null ? 0 : core._pelixar_input_queued_keys();
        },
        points: 0,
        errors: 0,
        cursor: { row: 1, column: 1 }, // the cell the typing cursor is drawn on
        panelShown: false,
        scanning: false, // one-switch scanning is on
        layout: null, // where the picture and the keys stand, in CSS pixels
        get voice() {
            return voice.on ? "on" : "off";
        },
    };
    window.pelixarPage = page;

    let keyNames = null; // the input model's numbers for the browser's keys
    // Events that come while the lesson loads, each to be handed to the model.
    let earlyEvents = [];
    let panelKeys = []; // the panel's keys, from the lesson's description
    let buttons = [];
    let rowGroups = []; // the groups of the keys of each row, as laid out
    let shifted = false;
    let keysWaiter = null;
    let cursorColour = "#ffffff";
    let cursorBar = null; // the box the core draws the typing cursor in
    let wakeTimer = null;
    // A pointer pressed a key: the click that follows is the same press.
    let pointerOnKey = false;

    function cssColour(rgb) {
        return "#" + rgb.toString(16).padStart(6, "0");
    }

    function show(frame) {
        const colours = frame.palette.map((rgb) => [rgb >> 16, (rgb >> 8) & 255, rgb & 255]);
        const data = image.data;
        for (let i = 0; i < frame.pixels.length; i++) {
            const colour = colours[frame.pixels[i] & 3];
            data[4 * i] = colour[0];
            data[4 * i + 1] = colour[1];
            data[4 * i + 2] = colour[2];
            data[4 * i + 3] = 255;
        }
        cursorBar = frame.cursorBar;
        cursorColour = cssColour(cursorBar.colour);
        // The page around the surface shows the background colour.
        document.documentElement.style.backgroundColor = cssColour(frame.palette[0]);
        page.cursor = frame.cursor;
        page.points = frame.points;
        page.errors = frame.errors;
        page.frames++;
        pelixarScreenReader.shown(core);
        // A new line may offer other answers, which scanning highlights first.
        relabel();
        if (page.scanning) {
            placeFocus();
        }
        if (page.startUpMs === null) {
            page.startUpMs = performance.now();
            keepForOfflineUse();
        }
        draw();
    }

    // Served by a web server, the page keeps itself for use with no network;
    // asked only once the title is shown, so that it does not hold it back. A
    // browser that refuses it, at once or later, leaves the page as it is.
    function keepForOfflineUse() {
        if (window.pelixarEmbeddedWasm !== undefined || !/^https?:$/.test(location.protocol)) {
            return;
        }
        guarded("serviceWorker", () => {
            const workers = navigator.serviceWorker;
            if (workers) {
                Promise.resolve(workers.register("service-worker.js")).catch(() => {});
            }
        });
    }

    // Whether the media query matches; `otherwise` where the browser cannot tell.
    function mediaMatches(query, otherwise) {
        return guarded("matchMedia", () => window.matchMedia(query).matches, otherwise);
    }

    function visualViewport() {
        return guarded("visualViewport", () => window.visualViewport, null);
    }

    // Puts the surface on the canvas, with the cursor when it is lit, and
    // comes back when the model must next be woken.
    function draw() {
        context.putImageData(image, 0, 0);
        clearTimeout(wakeTimer);
        if (page.status !== "running") {
            return;
        }
        const now = performance.now();
        if (cursorBar !== null && core._pelixar_input_cursor_lit(now)) {
            context.fillStyle = cursorColour;
            context.fillRect(cursorBar.x, cursorBar.y, cursorBar.width, cursorBar.height);
        }
        wakeAt(core._pelixar_input_next_wake(now));
    }

    function wakeAt(time) {
        clearTimeout(wakeTimer);
        if (time === null || time < 0) {
            return;
        }
        wakeTimer = setTimeout(() => {
            input(core._pelixar_input_voice_speaking(voiceSpeaking(), performance.now()));
            input(core._pelixar_input_wake(performance.now()));
            draw();
        }, Math.max(0, time - performance.now()));
    }

    function voiceSpeaking() {
        return voice.on && voice.speaking();
    }

    // The lesson waits until the model has queued a key.
    function waitForKeys() {
        page.waitingForKey = true;
        return new Promise((resolve) => {
            keysWaiter = resolve;
        });
    }

    // Does what the input model's answer to an event says: the JSON text at
    // answerText, which the model's function for the event returned.
    function input(answerText) {
        const answer = JSON.parse(core.UTF8ToString(answerText));
        if (answer.fullScreen) {
            toggleFullScreen();
        }
        if (answer.voice) {
            voice.toggle();
        }
        // "ripeti" and "ascolta" put their words into the live region too,
        // for a screen reader, the voice on or off.
        if (answer.repeat) {
            voice.repeat();
            if (lastSaid) {
                pelixarScreenReader.said(lastSaid);
            }
        }
        if (answer.readBack) {
            const words = core.UTF8ToString(core._pelixar_input_read_back());
            voice.sayNow(words);
            pelixarScreenReader.said(words);
        }
        if (answer.say) {
            voice.sayNow(answer.say);
        }
        shifted = answer.shifted;
        page.scanning = answer.scanning;
        if (answer.panel) {
            showPanel(answer.panelShown);
        }
        if (answer.panel || answer.look || answer.voice || answer.highlight) {
            relabel();
        }
        if (answer.panel || answer.focus || answer.highlight) {
            placeFocus();
        }
        if (answer.keys > 0 && keysWaiter !== null) {
            const resolve = keysWaiter;
            keysWaiter = null;
            page.waitingForKey = false;
            resolve();
        }
        if (page.status === "running") {
            wakeAt(answer.wake);
        }
        return answer;
    }

    // An event for the model, or for later while the lesson loads; the
    // answer, or null for an event kept.
    function deliver(event) {
        if (page.status !== "running" && page.status !== "loading") {
            return null;
        }
        if (core === null) {
            earlyEvents.push(event);
            return null;
        }
        return event();
    }

    function keyNumber(event) {
        return keyNames.codes[event.code] ?? keyNames.keys[event.key] ?? 0;
    }

    function toggleFullScreen() {
        const root = document.documentElement;
        const inFullScreen = document.fullscreenElement || document.webkitFullscreenElement;
        const request = inFullScreen
            ? document.exitFullscreen || document.webkitExitFullscreen
            : root.requestFullscreen || root.webkitRequestFullscreen;
        if (request) {
            Promise.resolve(request.call(inFullScreen ? document : root)).catch(() => {});
        }
    }

    function onKeyDown(event) {
        // Keys that an input method is composing with are its own.
        if (event.isComposing) {
            return;
        }
        voice.userActed();
        const { altKey, shiftKey, repeat } = event;
        const time = performance.now();
        const answer = deliver(() => input(core._pelixar_input_key_down(keyNumber(event), altKey, shiftKey, repeat, time)));
        // Other keys type into the text field, whose input events bring the
        // text: a key that types a character takes the focus there from a
        // ringed row or key.
        if (answer?.taken) {
            event.preventDefault();
        } else if (answer !== null && event.key.length === 1 && document.activeElement !== typing) {
            typing.focus({ preventScroll: true });
        }
    }

    function onKeyUp(event) {
        const time = performance.now();
        if (deliver(() => input(core._pelixar_input_key_up(keyNumber(event), time)))?.taken) {
            event.preventDefault();
        }
    }

    // Takes what was typed into the text field, once any composition of an
    // input method (or a dead key) is complete.
    function onTextInput(event) {
        if (event.isComposing) {
            return;
        }
        const text = pelixarScreenReader.typedText();
        const time = performance.now();
        for (const character of text) {
            deliver(() => input(core._pelixar_input_character(character.codePointAt(0), time)));
        }
    }

    // A pointer event's point in CSS pixels from the stage's corner, where the
    // layout places the keys.
    function stagePoint(event) {
        const box = stage.getBoundingClientRect();
        return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
    }

    function onPointerDown(event) {
        voice.userActed();
        if (page.status !== "running" && page.status !== "loading") {
            return;
        }
        // The focus stays where the model puts it (the text field, so that a
        // physical keyboard still types), not on what the pointer pressed.
        event.preventDefault();
        const [x, y] = stagePoint(event);
        const touch = event.pointerType !== "mouse";
        const time = performance.now();
        const answer = deliver(() => input(core._pelixar_input_pointer_down(x, y, touch, time)));
        pointerOnKey = Boolean(answer?.taken && event.target.closest?.(".key"));
        placeFocus();
    }

    // Gives the keyboard's focus to what the model says has it; meanwhile a
    // key taking the focus is not news for the model.
    let placingFocus = false;
    function placeFocus() {
        let element = typing;
        if (core !== null && page.status === "running") {
            const focus = JSON.parse(core.UTF8ToString(core._pelixar_input_focus()));
            element = focus.key !== undefined ? buttons[focus.key] : focus.row !== undefined ? rowGroups[focus.row] : typing;
        }
        if (element && document.activeElement !== element) {
            placingFocus = true;
            element.focus({ preventScroll: true });
            placingFocus = false;
        }
    }

    function onPointerMove(event) {
        if (core !== null && page.status === "running") {
            const [x, y] = stagePoint(event);
            input(core._pelixar_input_pointer_move(x, y, performance.now()));
        }
    }

    function onPointerUp() {
        if (core !== null && page.status === "running") {
            input(core._pelixar_input_pointer_up(performance.now()));
        }
    }

    // The answer field stays while the lesson loads, for what is typed then;
    // once the program has ended or failed there is nothing to answer.
    function showOnly(element) {
        for (const other of [canvas, loading, ended, failed]) {
            other.hidden = other !== element;
        }
        panel.hidden = element !== canvas;
        typing.hidden = element === ended || element === failed;
    }

    function place(element, [x, y, width, height]) {
        element.style.left = `${x}px`;
        element.style.top = `${y}px`;
        element.style.width = `${width}px`;
        element.style.height = `${height}px`;
    }

    // Puts the picture and the keys where the lesson's layout says, in the
    // part of the page that the device's own keyboard (when open) leaves free.
    // The lesson's functions are called directly, not through ccall, which
    // would take the lesson's wait for a key for a wait of its own.
    // While the page is pinched (a visual viewport scale other than 1) it
    // stays as laid out, so that the pinch enlarges it as it does any page;
    // at scale 1 the visual viewport is what the device's keyboard leaves.
    // Under the browser's zoom the picture keeps its size on the screen and
    // the keys that no longer fit below or beside it make the page scroll.
    function layOut() {
        if (core === null) {
            return;
        }
        const viewport = visualViewport();
        if (viewport && Math.abs(viewport.scale - 1) > 0.01) {
            return;
        }
        const width = Math.floor(viewport ? viewport.width : window.innerWidth);
        const height = Math.floor(viewport ? viewport.height : window.innerHeight);
        const zoom = (window.devicePixelRatio || 1) / loadedRatio;
        const layout = JSON.parse(
            core.UTF8ToString(core._pelixar_panel_layout(width, height, minKey, keyGap, narrowKey, zoom)),
        );
        const extent = [layout.picture, ...layout.keys.map(([, rect]) => rect)].reduce(
            ([right, bottom], [x, y, w, h]) => [Math.max(right, x + w), Math.max(bottom, y + h)],
            [width, height],
        );
        const scrolls = extent[0] > width || extent[1] > height;
        document.documentElement.classList.toggle("scrolls", scrolls);
        if (scrolls) {
            place(stage, [0, 0, extent[0], extent[1]]);
        } else if (viewport) {
            place(stage, [viewport.offsetLeft, viewport.offsetTop, width, height]);
        } else {
            place(stage, [0, 0, width, height]);
        }
        place(canvas, layout.picture);
        panel.style.fontSize = `${Math.round(layout.unit * 0.42)}px`;
        const shown = new Set();
        for (const [index, rect] of layout.keys) {
            place(buttons[index], rect);
            shown.add(index);
        }
        buttons.forEach((button, index) => {
            button.hidden = !shown.has(index);
        });
        page.layout = layout;
        groupRows(new Map(layout.keys));
        relabel();
        buttons.forEach(fitLabel);
    }

    // Puts the keys of each row into a group of its own ("riga 1"...), in the
    // order they are seen, each key placed inside its row's box.
    function groupRows(rects) {
        const rows = JSON.parse(core.UTF8ToString(core._pelixar_input_rows()));
        rows.forEach((row, index) => {
            if (rowGroups[index] === undefined) {
                const group = document.createElement("div");
                group.className = "row";
                group.setAttribute("role", "group");
                group.tabIndex = -1;
                rowGroups.push(group);
            }
            const group = rowGroups[index];
            group.setAttribute("aria-label", row.name);
            const boxes = row.keys.map((key) => rects.get(key));
            const left = Math.min(...boxes.map(([x]) => x));
            const top = Math.min(...boxes.map(([, y]) => y));
            const right = Math.max(...boxes.map(([x, , w]) => x + w));
            const bottom = Math.max(...boxes.map(([, y, , h]) => y + h));
            place(group, [left, top, right - left, bottom - top]);
            row.keys.forEach((key, at) => {
                const [x, y, w, h] = boxes[at];
                place(buttons[key], [x - left, y - top, w, h]);
                group.append(buttons[key]);
            });
            group.hidden = false;
            panel.append(group);
        });
        rowGroups.slice(rows.length).forEach((group) => {
            group.hidden = true;
        });
    }

    // A label too long for its key (a word on a phone's narrow key) is drawn
    // smaller until it fits.
    function fitLabel(button) {
        button.style.fontSize = "";
        for (let size = 1; size > 0.5 && !button.hidden; size -= 0.05) {
            if (button.scrollWidth <= button.clientWidth && button.scrollHeight <= button.clientHeight) {
                break;
            }
            button.style.fontSize = `${size.toFixed(2)}em`;
        }
    }

    // Whether what key switches is on, as its label shows.
    function keyIsOn(key) {
        switch (key.kind) {
            case "shift":
                return shifted;
            case "toggle":
                return page.panelShown;
            case "voice":
                return voice.on;
            case "scan":
                return page.scanning === true;
            default:
                return false;
        }
    }

    // Letters show their capitals while Shift is on, the keys that switch
    // something a filled square while it is on. Each key is named by a word
    // (or its letter or digit): a sign, an arrow or a square is shown but
    // hidden from screen readers, which read the key's name in its place
    // (and whether it is on from aria-pressed).
    function relabel() {
        const answers = core !== null ? JSON.parse(core.UTF8ToString(core._pelixar_input_answers())) : [];
        const laidOut = new Set((page.layout?.keys ?? []).map(([index]) => index));
        panelKeys.forEach((key, index) => {
            const button = buttons[index];
            const on = keyIsOn(key);
            if (key.kind === "answer") {
                // Scanning's cell shows, and is named by, the answer it types;
                // a cell with no answer stays out of sight.
                const answer = answers[key.byte] ?? "";
                button.hidden = answer === "" || !laidOut.has(index);
                if (button.dataset.label !== answer) {
                    button.dataset.label = answer;
                    button.replaceChildren(answer);
                    fitLabel(button);
                }
                return;
            }
            const label = shifted && key.kind === "character" ? key.shiftedLabel : on ? key.onLabel : key.label;
            if (button.dataset.label !== label) {
                button.dataset.label = label;
                showLabel(button, label, key.kind === "character" && key.name === key.label ? label : key.name);
                fitLabel(button);
            }
            if (key.kind === "shift" || key.kind === "voice" || key.kind === "scan") {
                button.setAttribute("aria-pressed", String(on));
            }
            if (key.kind === "toggle") {
                button.setAttribute("aria-expanded", String(on));
            }
        });
    }

    // Text of a key seen but not read out (seen) or read out but not seen.
    function span(text, seen) {
        const element = document.createElement("span");
        element.textContent = text;
        if (seen) {
            element.setAttribute("aria-hidden", "true");
        } else {
            element.className = "unseen";
        }
        return element;
    }

    // The key's label as seen, and its name as read out: the label itself, a
    // mark before the name, or a sign seen with the name said.
    function showLabel(button, label, name) {
        if (label === name) {
            button.replaceChildren(label);
        } else if (label.endsWith(name)) {
            button.replaceChildren(span(label.slice(0, -name.length), true), name);
        } else {
            button.replaceChildren(span(label, true), span(name, false));
        }
    }

    function showPanel(shown) {
        page.panelShown = shown;
        // The device's own keyboard stays shut while the panel types.
        if (shown) {
            typing.setAttribute("inputmode", "none");
        } else {
            typing.removeAttribute("inputmode");
        }
        layOut();
    }

    function makePanel() {
        panelKeys = JSON.parse(core.UTF8ToString(core._pelixar_panel_description())).keys;
        buttons = panelKeys.map((key, index) => {
            const button = document.createElement("button");
            button.type = "button";
            button.className = "key";
            button.dataset.kind = key.kind;
            button.hidden = true;
            // A pointer presses a key where it goes down (onPointerDown); a
            // click with none (from a screen reader) presses it here.
            // A key an assistive technology moves to (not Tab, which the
            // model moves itself) keeps the focus: the model is told.
            button.addEventListener("focus", () => {
                if (!placingFocus && !page.scanning && page.status === "running") {
                    input(core._pelixar_input_focus_moved(index, performance.now()));
                }
            });
            button.addEventListener("click", () => {
                if (pointerOnKey) {
                    pointerOnKey = false;
                    return;
                }
                input(core._pelixar_input_panel_key(index, performance.now()));
            });
            panel.append(button);
            return button;
        });
        relabel();
    }

    function run() {
        keysWaiter = null;
        page.waitingForKey = false;
        page.status = "running";
        showOnly(canvas);
        layOut();
        placeFocus();
        const finished = core.ccall(
            "pelixar_run",
            null,
            ["string", "number"],
            [pelixarStartUp.authorText(core), pelixarStartUp.exerciseNumber(core)],
            { async: true },
        );
        // The run now waits for its first key: what came while the lesson
        // loaded goes to the model, in order.
        const early = earlyEvents;
        earlyEvents = [];
        early.forEach((event) => event());
        finished.then(
            () => {
                page.status = "ended";
                page.waitingForKey = false;
                draw();
                showOnly(ended);
                restart.focus();
            },
            (error) => fail(error),
        );
    }

    function fail(error) {
        page.status = "failed";
        clearTimeout(wakeTimer);
        showOnly(failed);
        console.error("pelixar:", error);
    }

    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("keyup", onKeyUp);
    typing.addEventListener("input", onTextInput);
    typing.addEventListener("compositionend", onTextInput);
    // While the program runs the focus stays where the model puts it.
    typing.addEventListener("blur", () => {
        if (page.status === "running") {
            setTimeout(placeFocus, 0);
        }
    });
    document.addEventListener("pointerdown", onPointerDown);
    document.addEventListener("pointermove", onPointerMove);
    document.addEventListener("pointerup", onPointerUp);
    document.addEventListener("pointercancel", onPointerUp);
    window.addEventListener("resize", layOut);
    visualViewport()?.addEventListener("resize", layOut);
    window.addEventListener("blur", () => {
        const time = performance.now();
        deliver(() => input(core._pelixar_input_focus_lost(time)));
    });
    restart.addEventListener("click", () => {
        if (page.status === "ended") {
            run();
        }
    });

    // The one-file page carries the lesson's WebAssembly in itself, gzipped
    // and in base64, since a page opened from a file may fetch nothing.
    async function embeddedWasm() {
        const packed = window.pelixarEmbeddedWasm;
        if (packed === undefined) {
            return {};
        }
        const bytes = Uint8Array.from(atob(packed), (c) => c.charCodeAt(0));
        const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
        return { wasmBinary: await new Response(stream).arrayBuffer() };
    }

    // The lesson's utterances go to the voice and to the live region; the
    // last is kept for "ripeti".
    let lastSaid = "";
    function say(text, now) {
        lastSaid = text;
        voice.say(text, now);
        pelixarScreenReader.said(text);
    }

    if (settings.get("voce") === "1") {
        voice.switchOn();
    }
    showOnly(loading);
    typing.focus();
    embeddedWasm()
        .then((wasm) =>
            createPelixarCore({ pelixarHost: { show, waitForKeys, say }, onAbort: fail, ...wasm }),
        )
        .then((instance) => {
            core = instance;
            keyNames = JSON.parse(core.UTF8ToString(core._pelixar_input_key_names()));
            makePanel();
            // The core reads the step's text by its own rule.
            input(
                core.ccall("pelixar_input_start", "number", ["number", "string", "number", "number", "number"], [
                    settings.get("scansione") === "1",
                    settings.get("passo"),
                    !mediaMatches("(prefers-reduced-motion: reduce)", false),
                    mediaMatches("(pointer: coarse)", false),
                    performance.now(),
                ]),
            );
            run();
        }, fail);
})();

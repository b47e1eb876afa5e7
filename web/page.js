// The page around the tutor. It loads the lesson (pelixar-core.js and its
// WebAssembly), shows each surface the lesson hands over on the canvas with a
// blinking typing cursor drawn only there, and turns the keyboard into the
// lesson's keys: typed text as code page 437 bytes (a character the code page
// lacks is dropped), Enter and Backspace, key repeat included. Alt+Enter and
// F11 switch full screen and type nothing; holding Alt while typing a number on
// the keypad types that byte when Alt is released (Alt+248 gives "°"). When
// the program ends ("-") the page says so and offers a new run. Keys typed
// while the lesson loads are kept, in order, for it.
//
// On a touch screen (at the first touch, or from the start where the pointer
// is coarse) and by its "tastiera" button, the page shows the key panel that
// the window shows too: the same keys, sending the same bytes, laid out by the
// lesson's own rules (pelixar_panel_layout) so that the 4:3 picture and the
// keys never overlap. While it is shown the device's own keyboard stays shut;
// a physical key press hides it again.
//
// The voice (voice.js) speaks what the lesson hands over to be read aloud. It
// is off unless the address asks for it (?voce=1); F2 and the panel's "voce"
// key, shown beside the picture with the "tastiera" key, switch it on and off,
// and F3 says the last utterance again.
//
// window.pelixarPage tells how the run goes, for a look from the browser's
// console and for the browser test.
"use strict";

(() => {
    const surfaceWidth = 320;
    const surfaceHeight = 200;
    const cellSize = 8;
    const blinkPeriodMs = 530;
    // The key codes the lesson's page keyboard reads besides the bytes 0 to 255.
    const enterCode = 256;
    const backspaceCode = 257;
    // Keys of at least 44 CSS pixels, a finger's width, 4 pixels apart.
    const minKey = 44;
    const keyGap = 4;
    const panelViews = { toggleOnly: 1, shown: 2 };
    // A held Backspace of the panel repeats as a physical key does.
    const repeatDelayMs = 500;
    const repeatPeriodMs = 50;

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
    const voice = createPelixarVoice(window.speechSynthesis, window.SpeechSynthesisUtterance);

    const page = {
        status: "loading", // then "running", "ended" or "failed"
        startUpMs: null, // from the page's start to the first surface shown
        frames: 0,
        waitingForKey: false,
        queuedKeys: 0,
        points: 0,
        errors: 0,
        cursor: { row: 1, column: 1 }, // the cell the typing cursor is drawn on
        panelShown: false,
        layout: null, // where the picture and the keys stand, in CSS pixels
        get voice() {
            return voice.on ? "on" : "off";
        },
    };
    window.pelixarPage = page;

    let core = null;
    let keys = [];
    // What is typed while the lesson loads: key codes, and typed text that
    // becomes bytes once the lesson can say which.
    let earlyInput = [];
    let panelKeys = []; // the panel's keys, from the lesson's description
    let buttons = [];
    let shifted = false;
    let touched = false;
    let repeatTimer = null;
    let backspaceHeld = false;
    let keyWaiter = null;
    let cursorColour = "#ffffff";
    let blinkStart = performance.now();
    let blinkTimer = null;
    let altNumber = null; // the number typed on the keypad while Alt is held
    // Some systems type the character of an Alt number themselves; the number
    // alone counts, so text that comes before the next key press is dropped.
    let dropTextUntilKeyDown = false;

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
        cursorColour = cssColour(frame.palette[3]);
        // The page around the surface shows the background colour.
        document.documentElement.style.backgroundColor = cssColour(frame.palette[0]);
        page.cursor = frame.cursor;
        page.points = frame.points;
        page.errors = frame.errors;
        page.frames++;
        pelixarScreenReader.shown(core);
        if (page.startUpMs === null) {
            page.startUpMs = performance.now();
            keepForOfflineUse();
        }
        draw();
    }

    // Served by a web server, the page keeps itself for use with no network;
    // asked only once the title is shown, so that it does not hold it back.
    function keepForOfflineUse() {
        if ("serviceWorker" in navigator && window.pelixarEmbeddedWasm === undefined && /^https?:$/.test(location.protocol)) {
            navigator.serviceWorker.register("service-worker.js").catch(() => {});
        }
    }

    function cursorLit() {
        return Math.floor((performance.now() - blinkStart) / blinkPeriodMs) % 2 === 0;
    }

    // Puts the surface on the canvas, with the cursor when it is lit, and
    // comes back when the cursor next blinks.
    function draw() {
        context.putImageData(image, 0, 0);
        clearTimeout(blinkTimer);
        if (page.status !== "running") {
            return;
        }
        if (cursorLit()) {
            const { row, column } = page.cursor;
            context.fillStyle = cursorColour;
            context.fillRect((column - 1) * cellSize, row * cellSize - 2, cellSize, 2);
        }
        const age = performance.now() - blinkStart;
        blinkTimer = setTimeout(draw, blinkPeriodMs - (age % blinkPeriodMs));
    }

    function nextKey() {
        if (keys.length > 0) {
            page.queuedKeys = keys.length - 1;
            return Promise.resolve(keys.shift());
        }
        page.waitingForKey = true;
        return new Promise((resolve) => {
            keyWaiter = resolve;
        });
    }

    function push(code) {
        if (page.status === "loading") {
            earlyInput.push(code);
            return;
        }
        if (page.status !== "running") {
            return;
        }
        // The cursor stays lit while the pupil types.
        blinkStart = performance.now();
        if (keyWaiter !== null) {
            const resolve = keyWaiter;
            keyWaiter = null;
            page.waitingForKey = false;
            resolve(code);
        } else {
            keys.push(code);
            page.queuedKeys = keys.length;
        }
    }

    // The bytes the lesson reads for typed text, without the characters code
    // page 437 lacks.
    function typedBytes(text) {
        const bytes = [];
        for (const character of text) {
            const byte = core._pelixar_typed_byte(character.codePointAt(0));
            if (byte >= 0) {
                bytes.push(byte);
            }
        }
        return bytes;
    }

    function typeText(text) {
        if (page.status === "loading") {
            earlyInput.push(text);
            return;
        }
        typedBytes(text).forEach(push);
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
        // A physical key means a keyboard is there: the panel makes room again.
        if (page.panelShown && !event.isComposing) {
            showPanel(false);
        }
        // Keys that an input method is composing with are its own.
        if ((page.status !== "running" && page.status !== "loading") || event.isComposing) {
            return;
        }
        dropTextUntilKeyDown = false;
        voice.userActed();
        if (event.key === "Enter") {
            event.preventDefault();
            if (!event.altKey) {
                push(enterCode);
            } else if (!event.repeat) {
                toggleFullScreen();
            }
        } else if (event.key === "F2" || event.key === "F3") {
            event.preventDefault();
            if (event.repeat) {
                return;
            }
            if (event.key === "F2") {
                toggleVoice();
            } else {
                voice.repeat();
            }
        } else if (event.key === "F11") {
            event.preventDefault();
            if (!event.repeat) {
                toggleFullScreen();
            }
        } else if (event.key === "Backspace") {
            event.preventDefault();
            push(backspaceCode);
        } else if (event.altKey && /^Numpad[0-9]$/.test(event.code)) {
            event.preventDefault();
            if (!event.repeat) {
                altNumber = Math.min((altNumber ?? 0) * 10 + Number(event.code.slice(-1)), 1000);
            }
        }
        // Other keys type into the text field, whose input events bring the text.
    }

    function onKeyUp(event) {
        if (event.key !== "Alt" || altNumber === null) {
            return;
        }
        event.preventDefault();
        const byte = altNumber;
        altNumber = null;
        if (byte >= 1 && byte <= 255) {
            push(byte);
            dropTextUntilKeyDown = true;
        }
    }

    // Takes what was typed into the text field, once any composition of an
    // input method (or a dead key) is complete.
    function onTextInput(event) {
        if (event.isComposing) {
            return;
        }
        const text = pelixarScreenReader.typedText();
        if ((page.status === "running" || page.status === "loading") && !dropTextUntilKeyDown) {
            typeText(text);
        }
    }

    function showOnly(element) {
        for (const other of [canvas, loading, ended, failed]) {
            other.hidden = other !== element;
        }
        panel.hidden = element !== canvas;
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
    function layOut() {
        if (core === null) {
            return;
        }
        const viewport = window.visualViewport;
        const width = Math.floor(viewport ? viewport.width : window.innerWidth);
        const height = Math.floor(viewport ? viewport.height : window.innerHeight);
        const view = page.panelShown ? panelViews.shown : panelViews.toggleOnly;
        const layout = JSON.parse(core.UTF8ToString(core._pelixar_panel_layout(width, height, view, minKey, keyGap)));
        if (viewport) {
            place(stage, [viewport.offsetLeft, viewport.offsetTop, width, height]);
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
    }

    // Letters show their capitals while Shift is on; a character key is
    // named by its label, the others by their name.
    function relabel() {
        panelKeys.forEach((key, index) => {
            const button = buttons[index];
            const named = key.kind !== "character" || key.label === "";
            pelixarScreenReader.labelKey(button, shifted ? key.shiftedLabel : key.label, named ? key.name : null);
            if (key.kind === "shift") {
                button.setAttribute("aria-pressed", String(shifted));
            }
            if (key.kind === "toggle") {
                button.setAttribute("aria-expanded", String(page.panelShown));
            }
            if (key.kind === "voice") {
                button.setAttribute("aria-pressed", String(voice.on));
            }
        });
    }

    function toggleVoice() {
        voice.toggle();
        relabel();
    }

    function stopRepeat() {
        clearTimeout(repeatTimer);
        clearInterval(repeatTimer);
        repeatTimer = null;
    }

    function showPanel(shown) {
        page.panelShown = shown;
        shifted = false;
        stopRepeat();
        // The device's own keyboard stays shut while the panel types.
        if (shown) {
            typing.setAttribute("inputmode", "none");
        } else {
            typing.removeAttribute("inputmode");
        }
        relabel();
        layOut();
    }

    function press(index) {
        const key = panelKeys[index];
        switch (key.kind) {
            case "character":
                push(shifted ? key.shiftedByte : key.byte);
                // Shift holds for one character, as on a phone.
                if (shifted) {
                    shifted = false;
                    relabel();
                }
                break;
            case "enter":
                push(enterCode);
                break;
            case "backspace":
                push(backspaceCode);
                break;
            case "shift":
                shifted = !shifted;
                relabel();
                break;
            case "toggle":
                showPanel(!page.panelShown);
                break;
            case "voice":
                toggleVoice();
                break;
        }
    }

    // A held Backspace types once at once, then again after a delay, as a
    // physical key repeats.
    function holdBackspace(index) {
        backspaceHeld = true;
        press(index);
        stopRepeat();
        repeatTimer = setTimeout(() => {
            repeatTimer = setInterval(() => push(backspaceCode), repeatPeriodMs);
        }, repeatDelayMs);
    }

    function makePanel() {
        panelKeys = JSON.parse(core.UTF8ToString(core._pelixar_panel_description())).keys;
        buttons = panelKeys.map((key, index) => {
            const button = document.createElement("button");
            button.type = "button";
            button.className = "key";
            button.dataset.kind = key.kind;
            button.hidden = true;
            // The text field keeps the focus, so that a physical keyboard
            // still types; a click (from a screen reader too) presses the key.
            button.addEventListener("pointerdown", (event) => {
                event.preventDefault();
                event.stopPropagation();
                if (key.kind === "backspace") {
                    holdBackspace(index);
                }
            });
            for (const end of ["pointerup", "pointercancel", "pointerleave"]) {
                button.addEventListener(end, stopRepeat);
            }
            button.addEventListener("click", () => {
                if (key.kind === "backspace" && backspaceHeld) {
                    backspaceHeld = false;
                    return;
                }
                press(index);
            });
            panel.append(button);
            return button;
        });
        relabel();
    }

    // Keys typed while the lesson loaded, as the lesson's key codes.
    function takeEarlyInput() {
        const codes = earlyInput.flatMap((item) => (typeof item === "number" ? [item] : typedBytes(item)));
        earlyInput = [];
        return codes;
    }

    function run() {
        keys = takeEarlyInput();
        keyWaiter = null;
        page.queuedKeys = keys.length;
        page.waitingForKey = false;
        page.status = "running";
        showOnly(canvas);
        layOut();
        typing.focus();
        core.ccall("pelixar_run", null, ["string"], [pelixarStartUp.authorText(core)], { async: true }).then(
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
        clearTimeout(blinkTimer);
        showOnly(failed);
        console.error("pelixar:", error);
    }

    window.addEventListener("keydown", onKeyDown);
    window.addEventListener("keyup", onKeyUp);
    typing.addEventListener("input", onTextInput);
    typing.addEventListener("compositionend", onTextInput);
    // The text field keeps the focus while the program runs.
    typing.addEventListener("blur", () => {
        if (page.status === "running") {
            setTimeout(() => typing.focus(), 0);
        }
    });
    document.addEventListener("pointerdown", (event) => {
        voice.userActed();
        if (event.pointerType !== "mouse" && !touched) {
            touched = true;
            if (core !== null && !page.panelShown) {
                showPanel(true);
            }
        }
        if (page.status === "running" || page.status === "loading") {
            event.preventDefault();
            typing.focus();
        }
    });
    window.addEventListener("resize", layOut);
    window.visualViewport?.addEventListener("resize", layOut);
    // The release of Alt may never reach a page that lost the focus.
    window.addEventListener("blur", () => {
        altNumber = null;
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

    if (pelixarStartUp.settings.get("voce") === "1") {
        voice.switchOn();
    }
    showOnly(loading);
    typing.focus();
    embeddedWasm()
        .then((wasm) => createPelixarCore({ pelixarHost: { show, nextKey, say: (text) => (voice.say(text), pelixarScreenReader.said(text)) }, onAbort: fail, ...wasm }))
        .then((instance) => {
            core = instance;
            makePanel();
            showPanel(touched || window.matchMedia("(pointer: coarse)").matches);
            run();
        }, fail);
})();

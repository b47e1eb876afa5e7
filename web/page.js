// The page around the tutor. It loads the lesson (pelixar-core.js and its
// WebAssembly), shows each surface the lesson hands over on the canvas with a
// blinking typing cursor drawn only there, and turns the keyboard into the
// lesson's keys: typed text as code page 437 bytes (a character the code page
// lacks is dropped), Enter and Backspace, key repeat included. Alt+Enter and
// F11 switch full screen and type nothing; holding Alt while typing a number on
// the keypad types that byte when Alt is released (Alt+248 gives "°"). When
// the program ends ("-") the page says so and offers a new run.
//
// The voice (voice.js) speaks what the lesson hands over to be read aloud. It
// is off unless the address asks for it (?voce=1); F2 and the "voce" button
// switch it on and off, F3 says the last utterance again.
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

    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", { alpha: false });
    const image = context.createImageData(surfaceWidth, surfaceHeight);
    const typing = document.getElementById("typing");
    const loading = document.getElementById("loading");
    const ended = document.getElementById("ended");
    const failed = document.getElementById("failed");
    const restart = document.getElementById("restart");
    const voiceButton = document.getElementById("voice");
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
        voice: "off", // or "on"
    };
    window.pelixarPage = page;

    let core = null;
    let keys = [];
    let keyWaiter = null;
    let cursorColour = "#ffffff";
    let blinkStart = performance.now();
    let blinkTimer = null;
    let altNumber = null; // the number typed on the keypad while Alt is held
    // Some systems type the character of an Alt number themselves; the number
    // alone counts, so text that comes before the next key press is dropped.
    let dropTextUntilKeyDown = false;

    function showVoice() {
        page.voice = voice.on ? "on" : "off";
        voiceButton.setAttribute("aria-pressed", String(voice.on));
    }

    function toggleVoice() {
        voice.toggle();
        showVoice();
    }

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
        if (page.startUpMs === null) {
            page.startUpMs = performance.now();
        }
        draw();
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

    function typeText(text) {
        for (const character of text) {
            const byte = core._pelixar_typed_byte(character.codePointAt(0));
            if (byte >= 0) {
                push(byte);
            }
        }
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
        if (page.status !== "running" || event.isComposing) {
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
        const text = typing.value;
        typing.value = "";
        if (page.status === "running" && !dropTextUntilKeyDown) {
            typeText(text);
        }
    }

    function showOnly(element) {
        for (const other of [canvas, loading, ended, failed]) {
            other.hidden = other !== element;
        }
    }

    function run() {
        keys = [];
        keyWaiter = null;
        page.queuedKeys = 0;
        page.waitingForKey = false;
        page.status = "running";
        showOnly(canvas);
        typing.focus();
        core.ccall("pelixar_run", null, [], [], { async: true }).then(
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
        if (page.status === "running") {
            event.preventDefault();
            typing.focus();
        }
    });
    // The release of Alt may never reach a page that lost the focus.
    window.addEventListener("blur", () => {
        altNumber = null;
    });
    // A click on the button, not a key, so that the typing field keeps the keys.
    voiceButton.addEventListener("click", () => {
        toggleVoice();
        typing.focus();
    });
    restart.addEventListener("click", () => {
        if (page.status === "ended") {
            run();
        }
    });

    if (new URLSearchParams(window.location.search).get("voce") === "1") {
        voice.switchOn();
    }
    showVoice();
    showOnly(loading);
    const say = (text) => voice.say(text);
    createPelixarCore({ pelixarHost: { show, nextKey, say }, onAbort: fail }).then((instance) => {
        core = instance;
        run();
    }, fail);
})();

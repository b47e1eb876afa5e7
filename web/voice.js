// The page's voice: it speaks the utterances the lesson hands over (the same
// ones the headless driver prints with --voce) through the browser's speech
// synthesis, in Italian. Off until switched on; switching on says "voce
// attiva", switching off stops at once and says nothing. The lesson's
// utterances are queued: an Enter does not cut off the feedback being said,
// the next screen's words follow it; repeat(), sayNow() and an utterance said
// "now" (the end of the program) stop what is being said and what is queued.
// The speed is a setting (?velocita=, 0.5 to 1.5 times the voice's own pace;
// anything else keeps the pace, with a warning in the console), by the rules
// below. Without
// speech synthesis in the browser, switching on says
// so once in the console and the page goes on silent. A browser that speaks
// only after the person has touched the page (?voce=1 at the title) has the
// refused utterance said at the first key or touch, through userActed().
"use strict";

// The voice's settings, the tutor's own (src/voice/voice_settings.hpp), which
// the page's build writes here: {speed: {pattern, slowest, fastest, usual},
// switchedOnWords}.
const pelixarVoiceRules = /* @PELIXAR_VOICE_RULES@ */ null;

// The speed of ?velocita= (a point or a comma), or the usual one when it is
// absent or not a speed of the rules.
function pelixarVoiceSpeed(setting) {
    const { pattern, slowest, fastest, usual } = pelixarVoiceRules.speed;
    if (setting === null || setting === undefined) {
        return usual;
    }
    const text = String(setting);
    const speed = new RegExp(pattern).test(text) ? Number(text.replace(",", ".")) : NaN;
    if (speed >= slowest && speed <= fastest) {
        return speed;
    }
    console.warn(`pelixar: ?velocita= vuole un numero da ${slowest} a ${fastest}`);
    return usual;
}

// synthesis and Utterance are the browser's speechSynthesis and
// SpeechSynthesisUtterance (absent in some browsers); speedSetting is the
// text of ?velocita=, or null.
function createPelixarVoice(synthesis, Utterance, speedSetting = null) {
    const { switchedOnWords } = pelixarVoiceRules;
    // A little slower than the synthesiser's own pace, for young readers, at
    // speed 1.
    const rate = 0.9 * pelixarVoiceSpeed(speedSetting);
    const canSpeak = Boolean(synthesis && Utterance);
    let on = false;
    let warned = false;
    let lastUtterance = "";
    let refused = null; // an utterance the browser would not say yet

    function italianVoice() {
        const voices = typeof synthesis.getVoices === "function" ? synthesis.getVoices() : [];
        return voices.find((voice) => /^it\b/i.test(voice.lang ?? "")) ?? null;
    }

    // The browser's synthesis queues what it is given; interrupting empties
    // its queue first. A synthesis that throws leaves the page silent, not
    // stopped.
    function speak(text, interrupting) {
        if (!canSpeak) {
            return;
        }
        try {
            speakThrough(text, interrupting);
        } catch (error) {
            console.warn(`pelixar: speechSynthesis: ${error}`);
        }
    }

    function speakThrough(text, interrupting) {
        if (interrupting) {
            synthesis.cancel();
        }
        const utterance = new Utterance(text);
        utterance.onerror = (event) => {
            if (event.error === "not-allowed") {
                refused = text;
            }
        };
        utterance.lang = "it-IT";
        utterance.rate = rate;
        const voice = italianVoice();
        if (voice) {
            utterance.voice = voice;
        }
        synthesis.speak(utterance);
    }

    return {
        get on() {
            return on;
        },
        // The utterance of the screen: spoken after what is being said when
        // the voice is on, or at once when `now`; kept for repeat() either way.
        say(text, now = false) {
            lastUtterance = text;
            if (on) {
                speak(text, now);
            }
        },
        // Words said at once, not kept for repeat() (the typed line read back).
        sayNow(text) {
            if (on) {
                speak(text, true);
            }
        },
        userActed() {
            if (on && refused !== null) {
                const text = refused;
                refused = null;
                speak(text, true);
            }
        },
        repeat() {
            if (on && lastUtterance) {
                speak(lastUtterance, true);
            }
        },
        switchOn() {
            if (on) {
                return;
            }
            on = true;
            if (!canSpeak && !warned) {
                warned = true;
                console.warn("pelixar: il browser non ha la sintesi vocale, la voce resta muta");
            }
            speak(switchedOnWords, true);
        },
        switchOff() {
            if (!on) {
                return;
            }
            on = false;
            if (canSpeak) {
                try {
                    synthesis.cancel();
                } catch (error) {
                    console.warn(`pelixar: speechSynthesis: ${error}`);
                }
            }
        },
        // Whether the browser's synthesis is saying or holding words now.
        speaking() {
            try {
                return canSpeak && Boolean(synthesis.speaking || synthesis.pending);
            } catch {
                return false;
            }
        },
        toggle() {
            if (on) {
                this.switchOff();
            } else {
                this.switchOn();
            }
        },
    };
}

// The page's voice: it speaks the utterances the lesson hands over (the same
// ones the headless driver prints with --voce) through the browser's speech
// synthesis, in Italian. Off until switched on; switching on says "voce
// attiva", switching off stops at once and says nothing. A new utterance stops
// the one before. Without speech synthesis in the browser, switching on says
// so once in the console and the page goes on silent. A browser that speaks
// only after the person has touched the page (?voce=1 at the title) has the
// refused utterance said at the first key or touch, through userActed().
"use strict";

// synthesis and Utterance are the browser's speechSynthesis and
// SpeechSynthesisUtterance (absent in some browsers).
function createPelixarVoice(synthesis, Utterance) {
    const switchedOnWords = "voce attiva";
    // A little slower than the synthesiser's own pace, for young readers.
    const rate = 0.9;
    const canSpeak = Boolean(synthesis && Utterance);
    let on = false;
    let warned = false;
    let lastUtterance = "";
    let refused = null; // an utterance the browser would not say yet

    function italianVoice() {
        const voices = typeof synthesis.getVoices === "function" ? synthesis.getVoices() : [];
        return voices.find((voice) => /^it\b/i.test(voice.lang ?? "")) ?? null;
    }

    function speak(text) {
        if (!canSpeak) {
            return;
        }
        synthesis.cancel();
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
        // The utterance of the screen: spoken when the voice is on, kept for
        // repeat() either way.
        say(text) {
            lastUtterance = text;
            if (on) {
                speak(text);
            }
        },
        // Words said at once when the voice is on, which repeat() does not
        // say again: a key's name while scanning, the line typed read back.
        sayAside(text) {
            if (on && text) {
                speak(text);
            }
        },
        userActed() {
            if (on && refused !== null) {
                const text = refused;
                refused = null;
                speak(text);
            }
        },
        repeat() {
            if (on && lastUtterance) {
                speak(lastUtterance);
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
            speak(switchedOnWords);
        },
        switchOff() {
            if (!on) {
                return;
            }
            on = false;
            if (canSpeak) {
                synthesis.cancel();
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

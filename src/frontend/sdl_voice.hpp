// The window's voice: the utterances the lesson hands over (read_aloud.hpp),
// synthesised by espeak-ng's Italian voice and played through SDL2's audio.
//
// Contract:
// - Off until switched on, and nothing of the audio (neither SDL's audio nor
//   the synthesiser) is opened before. Switching on says "voce attiva";
//   switching off stops at once and says nothing.
// - say() and every other call return at once: synthesis and playing run on a
//   thread of their own, so the lesson's thread never waits for the voice.
//   A new utterance stops the one before.
// - The audio device is open only while there is something to play, so a
//   voice that is on and has nothing to say costs no processor time.
// - With no audio device (or no Italian voice) it says so in one line on
//   standard error when switched on, and stays silent.
//
// SDL and espeak-ng stay behind this interface: the header names none of
// their types.
#pragma once

#include <memory>
#include <string>

namespace pelixar {

class SdlVoice {
public:
    SdlVoice();
    SdlVoice(const SdlVoice&) = delete;
    SdlVoice& operator=(const SdlVoice&) = delete;
    ~SdlVoice();

    // The utterance of the screen: spoken when the voice is on, remembered
    // for repeat() either way.
    void say(const std::string& utterance);
    // The last utterance again, when the voice is on.
    void repeat();
    // Words said at once when the voice is on, which repeat() does not say
    // again (a key's name while scanning, the line typed read back).
    void say_aside(const std::string& words);
    // Whether something is being said or is about to be.
    [[nodiscard]] bool is_speaking() const;
    void switch_on();
    void switch_off();
    void toggle();
    [[nodiscard]] bool is_on() const { return on_; }

private:
    struct Speaker;
    void speak(const std::string& text);

    std::unique_ptr<Speaker> speaker_;
    std::string last_utterance_;
    bool on_ = false;
    bool mute_ = false;  // no audio or no voice: it said so once, it stays silent
};

}  // namespace pelixar

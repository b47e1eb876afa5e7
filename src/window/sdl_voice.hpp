// The window's voice: the utterances the lesson hands over (read_aloud.hpp),
// synthesised by espeak-ng's Italian voice and played through SDL2's audio.
//
// Contract:
// - Off until switched on, and nothing of the audio (neither SDL's audio nor
//   the synthesiser) is opened before. Switching on says "voce attiva";
//   switching off stops at once and says nothing.
// - say() and every other call but say_to_the_end() return at once: synthesis
//   and playing run on a thread of their own, so the lesson's thread never
//   waits for the voice.
// - The lesson's utterances (say) are queued: an Enter does not cut off the
//   feedback being said, the next screen's words follow it. repeat(),
//   say_now() and say_to_the_end() interrupt: what is being said and what is
//   queued are dropped.
// - The speed is a setting, a factor of the synthesiser's pace for young
//   readers (speed_range, 1 by default).
// - The synthesiser is started on the caller's thread (it sets the locale,
//   which is not thread-safe) before the voice's thread starts.
// - The audio device is open only while there is something to play, so a
//   voice that is on and has nothing to say costs no processor time.
// - With no audio device (or no Italian voice) it says so in one line on
//   standard error when switched on, and once in a notice that the window
//   draws over its picture (why_silent), and stays silent; the
//   sound library's own messages do not reach the terminal.
// - With PELIXAR_REPORT_VOICE_START=1 in the environment it writes "pelixar:
//   voice N us after the utterance" to standard error for each utterance
//   posted with nothing else left to say: the time from the lesson handing it
//   over to its first sound (its first sample louder than a whisper) leaving
//   SDL's queue for the device, opening the device included.
//
// SDL and espeak-ng stay behind this interface: the header names none of
// their types.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "voice/voice_settings.hpp"

namespace pelixar {

// Words a minute at speed 1: a little slower than the synthesiser's own pace,
// for young readers.
inline constexpr int speaking_rate = 150;

// Starts espeak-ng's Italian voice at words_a_minute, synthesising on the
// caller's thread (espeak_ng_Synchronize waits for it); nothing when it
// started, else espeak-ng's own message why not. The window's voice starts
// its synthesiser with it, and so does a tool that measures how long the
// voice speaks.
std::optional<std::string> start_italian_synthesis(int words_a_minute);

class SdlVoice {
public:
    // speed within speed_range.
    explicit SdlVoice(double speed = usual_speed);
    SdlVoice(const SdlVoice&) = delete;
    SdlVoice& operator=(const SdlVoice&) = delete;
    ~SdlVoice();

    // The utterance of the screen: spoken after what is being said when the
    // voice is on, remembered for repeat() either way.
    void say(const std::string& utterance);
    // The last utterance again at once, when the voice is on.
    void repeat();
    // Words said at once when the voice is on, not remembered for repeat()
    // (the typed line read back).
    void say_now(const std::string& words);
    // Said at once when the voice is on; returns once it has played (within
    // a few seconds), so that the program may end after it.
    void say_to_the_end(const std::string& words);
    void switch_on();
    void switch_off();
    void toggle();
    [[nodiscard]] bool is_on() const { return on_; }
    // Whether something is being said or waits to be.
    [[nodiscard]] bool is_speaking() const;
    // Why the voice is silent, in Italian for the teacher, once: the window
    // shows it as a notice over its picture (the lesson goes on meanwhile).
    static std::optional<std::string> why_silent();

private:
    struct Speaker;
    void speak(const std::string& text, bool interrupting);

    int words_a_minute_;
    std::unique_ptr<Speaker> speaker_;
    std::string last_utterance_;
    bool on_ = false;
    bool mute_ = false;  // no audio or no voice: it said so once, it stays silent
};

}  // namespace pelixar

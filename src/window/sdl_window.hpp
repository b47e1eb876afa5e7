// The tutor's window, which is also the pupil's keyboard. It opens full-screen
// on the desktop's own mode, or as a window when asked; Alt+Enter and F11
// switch between a resizable window and full screen. next_key shows the
// surface in 4:3 proportions with a blinking cursor where the next typed
// character goes, then sleeps in the event wait until a key arrives or the
// input model must be woken. Every rule between SDL's events and the lesson's
// keys is the input model's (view/input_model.hpp): typed text, Alt and a
// number on the keypad, F2 and F3 for the voice given, and the on-screen key
// panel (view/key_panel.hpp), which a click or a touch (interactive
// whiteboards send touches as clicks) shows beside or below the picture; the
// picture shrinks to make room and stays 4:3. Closing the window throws
// ProgramEnd.
//
// SDL stays behind this interface: the header names none of its types.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "screen/keyboard.hpp"

namespace pelixar {

// How the window first shows.
enum class WindowStart { full_screen, window };

class SdlVoice;

// The window could not be opened; what() is SDL's reason.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SdlWindow : public Keyboard {
public:
    // Opens the window; throws WindowError when there is no display to open.
    // frame_shown, when given, is called right after each picture has been
    // handed to the display.
    explicit SdlWindow(WindowStart start = WindowStart::full_screen, std::function<void()> frame_shown = {});
    ~SdlWindow() override;

    // The voice F2 and F3 act on; it must outlive the window's use.
    void use_voice(SdlVoice& voice);
    // What the voice says for F4 and the panel's "ascolta" key: the words for
    // the line typed so far (code page 437).
    void read_back_with(std::function<std::string(std::string_view typed_cp437)> words);
    // Starts with one-switch scanning on, a highlight every step_ms.
    void scan(int step_ms);

    Key next_key(const Surface& screen) override;
    // Scanning offers the line's answers as cells of their own.
    void offer(const LineOffer& line) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelixar

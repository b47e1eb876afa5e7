// The tutor's window, which is also the pupil's keyboard. It opens full-screen
// on the desktop's own mode, or as a window when asked; Alt+Enter and F11
// switch between a resizable window and full screen. next_key shows the
// surface in 4:3 proportions with a blinking cursor where the next typed
// character goes, then sleeps in the event wait until a key arrives. Typed
// text becomes code page 437 bytes; characters code page 437 lacks are
// dropped. Holding Alt while typing a number on the keypad types the byte of
// that number (1 to 255) when Alt is released. Keys are delivered in the order
// they were typed. Closing the window throws ProgramEnd. With a voice given,
// F2 switches it on and off and F3 says the last utterance again; neither
// types anything.
//
// A click or a touch (interactive whiteboards send touches as clicks) shows
// the on-screen key panel (frontend/key_panel.hpp) beside or below the
// picture, which shrinks to make room and stays 4:3; a click on a key types
// its byte as the physical key does, and a held Backspace repeats. A physical
// key, Escape or the panel's "tastiera" key hides it again.
//
// SDL stays behind this interface: the header names none of its types.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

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

    Key next_key(const Surface& screen) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelixar

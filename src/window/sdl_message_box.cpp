/*
 * Puts an error in an SDL message box with no parent window, after checking the environment for a
 * display.
 */
#include "window/sdl_message_box.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pelixar {

namespace {

bool names_a_display()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty text counts as unset.
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}  // namespace

void tell_teacher(std::string_view text)
{
    if (isatty(STDERR_FILENO) == 1 || !names_a_display()) {
        return;
    }
    // SDL needs a NUL-terminated text, which a string_view does not promise.
    const std::string message(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelixar", message.c_str(), nullptr);
}

}  // namespace pelixar

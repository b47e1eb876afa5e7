/*
 * Shows an error in an SDL message box unless standard error is a terminal; the second function
 * also requires a non-empty display variable.
 */
#include "frontend/sdl_message_box.hpp"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pelixar {

void tell_teacher(std::string_view text)
{
    if (isatty(STDERR_FILENO) == 1) {
        return;
    }
    // SDL needs a zero-terminated string, which a string_view need not be.
    const std::string message(text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Pelixar", message.c_str(), nullptr);
}

void tell_teacher_on_display(std::string_view text)
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0')) {
        tell_teacher(text);
    }
}

}  // namespace pelixar

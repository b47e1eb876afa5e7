// The surface's set-up and its pixels.
#include "screen/surface.hpp"

#include <algorithm>

namespace pelixar {

Surface::Surface() = default;

void Surface::set_screen_mode()
{
    if (in_graphics_mode_) {
        return;
    }
    in_graphics_mode_ = true;
    background_ = 0;
    clear_screen();
}

void Surface::set_background_colour(int standard_colour)
{
    background_ = std::clamp(standard_colour, 0, 15);
}

// This surface has no function-key line: row 25 is always free for text.
void Surface::hide_key_line()
{
}

void Surface::clear_screen()
{
    pixels_.fill(colour::background);
    cursor_ = {};
    wrap_pending_ = false;
}

Colour Surface::pixel(int x, int y) const
{
    const Point p{x, y};
    if (!surface_rect.contains(p)) {
        return colour::background;
    }
    return pixels_.at(p);
}

}  // namespace pelixar

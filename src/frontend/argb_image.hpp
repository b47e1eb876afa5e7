// The surface as the window shows it: a 320 x 200 image of ARGB8888 pixels,
// row by row, each colour number turned into its colour through the palette of
// the surface's background colour. Also the typing cursor, which the window
// draws on that image and never into the surface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/surface.hpp"

namespace pelixar {

inline constexpr std::size_t argb_image_pixels = static_cast<std::size_t>(surface_width) * surface_height;

// Writes argb_image_pixels pixels to out.
void to_argb(const Surface& screen, std::uint32_t* out);

// The cell where the next typed character goes: the cursor's cell, or column 1
// of the next row when a wrap is pending (on the last row it stays on its cell,
// where the scroll will bring the next character).
TextCursor typing_cursor_cell(const Surface& screen);

// Paints the two bottom pixel rows of a text cell white on an image that
// to_argb wrote; a cell outside the grid paints nothing.
void draw_typing_cursor(std::uint32_t* image, TextCursor cell);

}  // namespace pelixar

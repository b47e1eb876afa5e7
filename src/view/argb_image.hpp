// The surface as the window shows it: a 320 x 200 image of ARGB8888 pixels,
// row by row, each colour number turned into its colour through the palette of
// the surface's background colour. Also the typing cursor, which the window
// draws on that image and never into the surface, and the enlarged picture of
// the image on the window's output, painted a box at a time so that a change
// (the cursor's blink above all) redraws only the output pixels it touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "screen/palette.hpp"
#include "screen/surface.hpp"
#include "view/view_layout.hpp"

namespace pelixar {

// A colour as an opaque ARGB8888 pixel.
constexpr std::uint32_t argb(Rgb colour)
{
    return 0xFF000000U | static_cast<std::uint32_t>(colour[0]) << 16U |
           static_cast<std::uint32_t>(colour[1]) << 8U | colour[2];
}

inline constexpr std::size_t argb_image_pixels = static_cast<std::size_t>(surface_width) * surface_height;

// Writes argb_image_pixels pixels to out.
void to_argb(const Surface& screen, std::uint32_t* out);

// The same conversion without vector instructions: what to_argb does on a
// processor without AVX2.
void to_argb_portable(const Surface& screen, std::uint32_t* out);

// The cell where the next typed character goes: the cursor's cell, or column 1
// of the next row when a wrap is pending (on the last row it stays on its cell,
// where the scroll will bring the next character).
TextCursor typing_cursor_cell(const Surface& screen);

// The typing cursor as both frontends draw it: a bar over the two bottom pixel
// rows of its text cell, in white; none for a cell outside the grid. The page
// is given the bar with each frame and fills it as it is.
inline constexpr Rgb typing_cursor_colour = white;
std::optional<SurfaceBox> typing_cursor_bar(TextCursor cell);

// Paints the typing cursor's bar on an image that to_argb wrote.
void draw_typing_cursor(std::uint32_t* image, TextCursor cell);

// The smallest box holding every pixel where two images differ; nullopt when
// they are the same.
std::optional<SurfaceBox> changed_box(const std::uint32_t* before, const std::uint32_t* after);

// Paints the output pixels of box, on an output where the image is shown in
// rect (view_layout): a pixel inside rect shows the image pixel source_pixel
// gives, one outside it colour 0 of the background's palette. Writes
// box.width * box.height ARGB8888 pixels to out, row by row.
void paint_output(const std::uint32_t* image, int background, ShownRect rect, ShownRect box,
                  std::uint32_t* out);

}  // namespace pelixar

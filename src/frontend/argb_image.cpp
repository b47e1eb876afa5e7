#include "frontend/argb_image.hpp"

#include <array>

#include "screen/palette.hpp"

namespace pelixar {

namespace {

constexpr std::uint32_t argb(Rgb colour)
{
    return 0xFF000000U | static_cast<std::uint32_t>(colour[0]) << 16U |
           static_cast<std::uint32_t>(colour[1]) << 8U | colour[2];
}

}  // namespace

void to_argb(const Surface& screen, std::uint32_t* out)
{
    const std::array<Rgb, 4> palette = surface_palette(screen.background_colour());
    const std::array<std::uint32_t, 4> colours = {argb(palette[0]), argb(palette[1]), argb(palette[2]),
                                                  argb(palette[3])};
    // Colour numbers are 0..3 by the surface's contract; the mask keeps a
    // stray value from reading past the table all the same.
    for (const Colour c : screen.pixels()) {
        *out++ = colours[c & 3U];
    }
}

TextCursor typing_cursor_cell(const Surface& screen)
{
    const TextCursor cursor = screen.cursor();
    if (!screen.wrap_pending() || cursor.row == text_rows) {
        return cursor;
    }
    return {cursor.row + 1, 1};
}

void draw_typing_cursor(std::uint32_t* image, TextCursor cell)
{
    if (cell.row < 1 || cell.row > text_rows || cell.column < 1 || cell.column > text_columns) {
        return;
    }
    const std::uint32_t white_argb = argb(white);
    const int left = (cell.column - 1) * cell_size;
    for (int y = cell.row * cell_size - 2; y < cell.row * cell_size; ++y) {
        std::uint32_t* row = image + static_cast<std::ptrdiff_t>(y) * surface_width + left;
        for (int x = 0; x < cell_size; ++x) {
            row[x] = white_argb;
        }
    }
}

}  // namespace pelixar

/*
 * Turns the surface's colour numbers into ARGB pixels, marks the typing cursor on them, finds what
 * differs between two such images and scales an image into part of a larger output. The cursor
 * must be drawn after to_argb, which overwrites the whole image. paint_output works from the
 * finished image and needs only the background number besides, for the border colour.
 */
#include "frontend/argb_image.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "screen/palette.hpp"

namespace pelixar {

namespace {

// The top byte is alpha, set to 255 for an opaque pixel: {255, 0, 16} becomes 0xFFFF0010.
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
    // Cell rows count from 1, so cell.row * cell_size is the first pixel row below the cell.
    for (int y = cell.row * cell_size - 2; y < cell.row * cell_size; ++y) {
        std::uint32_t* row = image + static_cast<std::ptrdiff_t>(y) * surface_width + left;
        for (int x = 0; x < cell_size; ++x) {
            row[x] = white_argb;
        }
    }
}

// The box starts inside out, so the first differing pixel sets all four edges, and a bottom still
// at -1 means equal images. Edges are inclusive, hence the + 1: one changed pixel at (5, 7) gives
// {5, 7, 1, 1}.
std::optional<SurfaceBox> changed_box(const std::uint32_t* before, const std::uint32_t* after)
{
    int left = surface_width;
    int right = -1;
    int top = surface_height;
    int bottom = -1;
    for (int y = 0; y < surface_height; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * surface_width;
        for (int x = 0; x < surface_width; ++x) {
            if (before[row + x] != after[row + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (bottom < 0) {
        return std::nullopt;
    }
    return SurfaceBox{left, top, right - left + 1, bottom - top + 1};
}

// rect is where the whole image lies in the output and box is the part to paint; out holds the box
// alone, its rows packed at box.width pixels.
void paint_output(const std::uint32_t* image, int background, ShownRect rect, ShownRect box,
                  std::uint32_t* out)
{
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    const std::uint32_t border = argb(surface_palette(background)[0]);
    // The image column each output column shows, or -1 for the border.
    std::vector<int> columns(static_cast<std::size_t>(box.width));
    for (int i = 0; i < box.width; ++i) {
        // With rect.x at 10 and box.x at 8, the first two columns get offsets -2 and -1 and show
        // the border.
        const int offset = box.x + i - rect.x;
        columns[static_cast<std::size_t>(i)] =
            offset >= 0 && offset < rect.width ? source_pixel(offset, rect.width, surface_width) : -1;
    }
    int painted_row = -1;  // the image row that the last output row shows
    for (int j = 0; j < box.height; ++j) {
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(j) * box.width;
        const int offset = box.y + j - rect.y;
        const int row =
            offset >= 0 && offset < rect.height ? source_pixel(offset, rect.height, surface_height) : -1;
        // When enlarging, neighbouring output rows often show the same image row, so the line
        // above is copied. The first line is excluded because a border row is -1 too, like the
        // starting painted_row, and has no line above.
        if (j > 0 && row == painted_row) {
            std::copy_n(line - box.width, box.width, line);
            continue;
        }
        const std::uint32_t* source = image + static_cast<std::ptrdiff_t>(std::max(row, 0)) * surface_width;
        for (int i = 0; i < box.width; ++i) {
            const int column = columns[static_cast<std::size_t>(i)];
            line[i] = row < 0 || column < 0 ? border : source[column];
        }
        painted_row = row;
    }
}

}  // namespace pelixar

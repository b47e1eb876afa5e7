// The text grid of the surface: the cursor, characters written as glyphs into
// the pixels, scrolling, and the text read back from the pixels.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/cp437.hpp"
#include "screen/font.hpp"
#include "screen/numbers.hpp"
#include "screen/surface.hpp"

namespace pelixar {

namespace {

std::uint64_t glyph_bits(const Glyph& glyph)
{
    std::uint64_t bits = 0;
    for (const std::uint8_t row : glyph) {
        bits = (bits << 8U) | row;
    }
    return bits;
}

// Glyph patterns sorted for lookup; a pattern shared by several codes reads as
// the lowest of them, except the empty one, which reads as a blank.
struct GlyphIndex {
    std::vector<std::pair<std::uint64_t, std::uint8_t>> entries;

    GlyphIndex()
    {
        for (int code = 255; code >= 0; --code) {
            entries.emplace_back(glyph_bits(font_glyphs[static_cast<std::size_t>(code)]),
                                 static_cast<std::uint8_t>(code));
        }
        entries.emplace_back(0, std::uint8_t{32});
        // Stable sort keeps, for equal patterns, the entry pushed last: the
        // blank for the empty pattern, otherwise the lowest code.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    [[nodiscard]] std::optional<std::uint8_t> find(std::uint64_t bits) const
    {
        auto after = std::upper_bound(entries.begin(), entries.end(), bits,
                                      [](std::uint64_t b, const auto& e) { return b < e.first; });
        if (after == entries.begin() || std::prev(after)->first != bits) {
            return std::nullopt;
        }
        return std::prev(after)->second;
    }
};

const GlyphIndex& glyph_index()
{
    static const GlyphIndex index;
    return index;
}

// The pixels of the cell at a text row and column of the grid.
Rect cell_rect(int row, int column)
{
    const int left = (column - 1) * cell_size;
    const int top = (row - 1) * cell_size;
    return {left, top, left + cell_size - 1, top + cell_size - 1};
}

// Where the cell keeps the count of its last text write.
std::size_t write_index(int row, int column)
{
    return (static_cast<std::size_t>(row - 1) * text_columns) + static_cast<std::size_t>(column - 1);
}

}  // namespace

void Surface::move_cursor(double row, double column)
{
    place_cursor({to_coordinate(row), to_coordinate(column)});
}

void Surface::place_cursor(TextCursor cell)
{
    cursor_.row = std::clamp(cell.row, 1, text_rows);
    cursor_.column = std::clamp(cell.column, 1, text_columns);
    wrap_pending_ = false;
}

void Surface::scroll_up()
{
    Colour* const top = pixels_.row(0);
    std::copy(pixels_.row(cell_size), top + pixel_count, top);
    std::fill(pixels_.row(surface_height - cell_size), top + pixel_count, Colour{colour::background});
    std::copy(last_write_.begin() + text_columns, last_write_.end(), last_write_.begin());
    std::fill(last_write_.end() - text_columns, last_write_.end(), std::uint32_t{0});
    ++scroll_count_;
}

void Surface::new_line()
{
    wrap_pending_ = false;
    cursor_.column = 1;
    if (cursor_.row == text_rows) {
        scroll_up();
    } else {
        ++cursor_.row;
    }
}

// The cursor is always inside the grid, so the cell is on the surface.
void Surface::draw_glyph(int row, int column, std::uint8_t code)
{
    last_write_[write_index(row, column)] = ++text_writes_;
    const Glyph& glyph = font_glyphs[code];
    const Rect cell = cell_rect(row, column);
    for (int y = 0; y < cell_size; ++y) {
        const auto bits = glyph[static_cast<std::size_t>(y)];
        Colour* const pixels = pixels_.row(cell.top + y) + cell.left;
        for (int x = 0; x < cell_size; ++x) {
            const bool on = ((bits >> (7 - x)) & 1U) != 0;
            pixels[x] = on ? Colour{colour::white} : Colour{colour::background};
        }
    }
}

void Surface::put_char(std::uint8_t code)
{
    if (wrap_pending_) {
        new_line();
    }
    draw_glyph(cursor_.row, cursor_.column, code);
    if (cursor_.column == text_columns) {
        wrap_pending_ = true;
    } else {
        ++cursor_.column;
    }
}

void Surface::print_text(std::string_view text, Ending ending)
{
    const auto room = wrap_pending_ ? 0U : static_cast<std::size_t>(text_columns + 1 - cursor_.column);
    // A text that does not fit in the rest of the row starts on the next one,
    // unless the cursor is already at the start of a row.
    if (text.size() > room && (cursor_.column != 1 || wrap_pending_)) {
        new_line();
    }
    for (const char c : text) {
        put_char(static_cast<std::uint8_t>(c));
    }
    if (ending == Ending::new_line) {
        new_line();
    }
}

void Surface::print_number(float value, Ending ending)
{
    print_text(print_form(value), ending);
}

std::uint8_t Surface::char_at(int row, int column) const
{
    if (row < 1 || row > text_rows || column < 1 || column > text_columns) {
        return unreadable_cell;
    }
    const Rect cell = cell_rect(row, column);
    std::uint64_t bits = 0;
    for (int y = cell.top; y <= cell.bottom; ++y) {
        const Colour* const pixels = pixels_.row(y);
        for (int x = cell.left; x <= cell.right; ++x) {
            const Colour c = pixels[x];
            if (c != colour::background && c != colour::white) {
                return unreadable_cell;
            }
            bits = (bits << 1U) | (c == colour::white ? 1U : 0U);
        }
    }
    return glyph_index().find(bits).value_or(unreadable_cell);
}

bool Surface::written_after(int row, int column, std::uint32_t mark) const
{
    if (row < 1 || row > text_rows || column < 1 || column > text_columns) {
        return false;
    }
    return last_write_[write_index(row, column)] > mark;
}

std::string Surface::text_row(int row) const
{
    std::string text;
    text.reserve(text_columns);
    for (int column = 1; column <= text_columns; ++column) {
        text.push_back(static_cast<char>(char_at(row, column)));
    }
    return text;
}

std::string surface_text(const Surface& screen)
{
    std::string out;
    for (int row = 1; row <= text_rows; ++row) {
        for (const char c : screen.text_row(row)) {
            const auto code = static_cast<std::uint8_t>(c);
            out += code == Surface::unreadable_cell ? std::string("\u2592")
                                                    : cp437_to_utf8(std::string_view(&c, 1));
        }
        out += "\n";
    }
    return out;
}

}  // namespace pelixar

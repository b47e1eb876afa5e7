#include "screen/surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

#include "screen/font.hpp"
#include "screen/numbers.hpp"

namespace pelixar {

namespace {

// Drawing coordinates are kept in the range a 16-bit graphics cursor holds, so
// that no sequence of turtle moves can overflow the arithmetic.
constexpr int coordinate_limit = 32767;

int to_coordinate(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double clamped = std::clamp(value, double{-coordinate_limit}, double{coordinate_limit});
    return static_cast<int>(std::lround(clamped));
}

Colour to_colour(int colour)
{
    return static_cast<Colour>(colour & 3);
}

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

// Rounds to a whole pixel with halves going up, as the turtle's offsets do.
int round_half_up(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

}  // namespace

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
    pixels_.fill(0);
    cursor_ = {};
    wrap_pending_ = false;
}

Colour Surface::pixel(int x, int y) const
{
    if (x < 0 || x >= surface_width || y < 0 || y >= surface_height) {
        return 0;
    }
    return pixels_[(static_cast<std::size_t>(y) * surface_width) + static_cast<std::size_t>(x)];
}

void Surface::set_pixel(int x, int y, Colour colour)
{
    if (x < 0 || x >= surface_width || y < 0 || y >= surface_height) {
        return;
    }
    pixels_[(static_cast<std::size_t>(y) * surface_width) + static_cast<std::size_t>(x)] = colour;
}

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
    const std::ptrdiff_t row_pixels = std::ptrdiff_t{cell_size} * surface_width;
    std::copy(pixels_.begin() + row_pixels, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - row_pixels, pixels_.end(), Colour{0});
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

void Surface::draw_glyph(int row, int column, std::uint8_t code)
{
    const Glyph& glyph = font_glyphs[code];
    const int left = (column - 1) * cell_size;
    const int top = (row - 1) * cell_size;
    for (int y = 0; y < cell_size; ++y) {
        const auto bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < cell_size; ++x) {
            const bool on = ((bits >> (7 - x)) & 1U) != 0;
            set_pixel(left + x, top + y, on ? Colour{3} : Colour{0});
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
    const int left = (column - 1) * cell_size;
    const int top = (row - 1) * cell_size;
    std::uint64_t bits = 0;
    for (int y = 0; y < cell_size; ++y) {
        for (int x = 0; x < cell_size; ++x) {
            const Colour c = pixel(left + x, top + y);
            if (c != 0 && c != 3) {
                return unreadable_cell;
            }
            bits = (bits << 1U) | (c == 3 ? 1U : 0U);
        }
    }
    return glyph_index().find(bits).value_or(unreadable_cell);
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

// One pixel for every step along the longer axis; the position on the shorter
// axis is the exact one rounded (halves away from the start), which depends on
// the direction only, so a shorter line from the same start in the same
// direction covers a prefix of the same pixels. Only the steps that can land on
// the surface are visited, so a line of any length costs at most one row's or
// one column's worth of steps.
void Surface::line_pixels(Point from, Point to, Colour colour)
{
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) {
        set_pixel(from.x, from.y, colour);
        return;
    }
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t major_start = x_major ? from.x : from.y;
    const std::int64_t major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t major_size = x_major ? surface_width : surface_height;
    const std::int64_t minor_start = x_major ? from.y : from.x;
    const std::int64_t minor_delta = x_major ? dy : dx;
    const std::int64_t minor_sign = minor_delta < 0 ? -1 : 1;
    const std::int64_t minor_abs = std::abs(minor_delta);

    // Steps i for which the major coordinate lies on the surface.
    std::int64_t first = 0;
    std::int64_t last = steps;
    if (major_sign > 0) {
        first = std::max(first, -major_start);
        last = std::min(last, major_size - 1 - major_start);
    } else {
        first = std::max(first, major_start - (major_size - 1));
        last = std::min(last, major_start);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major_start + major_sign * i;
        const std::int64_t minor = minor_start + minor_sign * ((2 * i * minor_abs + steps) / (2 * steps));
        if (x_major) {
            set_pixel(static_cast<int>(major), static_cast<int>(minor), colour);
        } else {
            set_pixel(static_cast<int>(minor), static_cast<int>(major), colour);
        }
    }
}

void Surface::draw_line(double x1, double y1, double x2, double y2, int colour)
{
    const Point from{to_coordinate(x1), to_coordinate(y1)};
    const Point to{to_coordinate(x2), to_coordinate(y2)};
    drawing_colour_ = to_colour(colour);
    line_pixels(from, to, drawing_colour_);
    last_point_ = to;
}

void Surface::draw_box(double x1, double y1, double x2, double y2, int colour)
{
    const Point a{to_coordinate(x1), to_coordinate(y1)};
    const Point b{to_coordinate(x2), to_coordinate(y2)};
    drawing_colour_ = to_colour(colour);
    line_pixels(a, {b.x, a.y}, drawing_colour_);
    line_pixels({b.x, a.y}, b, drawing_colour_);
    line_pixels(b, {a.x, b.y}, drawing_colour_);
    line_pixels({a.x, b.y}, a, drawing_colour_);
    last_point_ = b;
}

void Surface::fill_box(double x1, double y1, double x2, double y2, int colour)
{
    const Point a{to_coordinate(x1), to_coordinate(y1)};
    const Point b{to_coordinate(x2), to_coordinate(y2)};
    drawing_colour_ = to_colour(colour);
    const int left = std::max(std::min(a.x, b.x), 0);
    const int right = std::min(std::max(a.x, b.x), surface_width - 1);
    const int top = std::max(std::min(a.y, b.y), 0);
    const int bottom = std::min(std::max(a.y, b.y), surface_height - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            set_pixel(x, y, drawing_colour_);
        }
    }
    last_point_ = b;
}

void Surface::plot_point(double x, double y, int colour)
{
    const Point p{to_coordinate(x), to_coordinate(y)};
    drawing_colour_ = to_colour(colour);
    set_pixel(p.x, p.y, drawing_colour_);
    last_point_ = p;
}

// Breadth first over 4-connected neighbours, with a visited mask instead of
// recursion: only the border colour stops the paint, so pixels that already
// hold the paint colour are passed through.
void Surface::flood_fill(double x, double y, int paint, int border)
{
    const Point start{to_coordinate(x), to_coordinate(y)};
    last_point_ = start;
    const Colour paint_colour = to_colour(paint);
    const Colour border_colour = to_colour(border);
    if (start.x < 0 || start.x >= surface_width || start.y < 0 || start.y >= surface_height ||
        pixel(start.x, start.y) == border_colour) {
        return;
    }
    std::vector<bool> visited(pixels_.size(), false);
    std::vector<int> queue;
    queue.reserve(pixels_.size());
    const auto index_of = [](int px, int py) { return py * surface_width + px; };
    queue.push_back(index_of(start.x, start.y));
    visited[static_cast<std::size_t>(queue.back())] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int index = queue[next];
        const int px = index % surface_width;
        const int py = index / surface_width;
        pixels_[static_cast<std::size_t>(index)] = paint_colour;
        const Point neighbours[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const Point n : neighbours) {
            if (n.x < 0 || n.x >= surface_width || n.y < 0 || n.y >= surface_height) {
                continue;
            }
            const auto n_index = static_cast<std::size_t>(index_of(n.x, n.y));
            if (visited[n_index] || pixels_[n_index] == border_colour) {
                continue;
            }
            visited[n_index] = true;
            queue.push_back(static_cast<int>(n_index));
        }
    }
}

namespace {

// A turtle command's number: an optional sign and digits, read up to the
// first other character; none reads as nullopt. Values are capped so that no
// text can overflow them.
std::optional<long> read_turtle_number(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    bool any = false;
    long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = std::min(value * 10 + (text[at] - '0'), long{coordinate_limit});
        any = true;
        ++at;
    }
    if (!any) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// The commands "TA" angle, "N" and "U" length, in either case; blanks between
// them are skipped and any other character is passed over.
void Surface::turtle_draw(std::string_view commands)
{
    int angle = 0;
    bool return_after_move = false;
    std::size_t at = 0;
    while (at < commands.size()) {
        const char command = upper(commands[at]);
        ++at;
        if (command == 'T' && at < commands.size() && upper(commands[at]) == 'A') {
            ++at;
            const long degrees = read_turtle_number(commands, at).value_or(0);
            angle = static_cast<int>(((degrees % 360) + 360) % 360);
        } else if (command == 'N') {
            return_after_move = true;
        } else if (command == 'U') {
            const long length = read_turtle_number(commands, at).value_or(1);
            const double radians = angle * std::numbers::pi / 180.0;
            const double dx = -static_cast<double>(length) * std::sin(radians) * 256.0 / 213.0;
            const double dy = -static_cast<double>(length) * std::cos(radians);
            // Each offset is first held as a whole multiple of 1/256.
            const int step_x = round_half_up(std::floor(dx * 256.0 + 0.5) / 256.0);
            const int step_y = round_half_up(std::floor(dy * 256.0 + 0.5) / 256.0);
            const Point from = last_point_;
            const Point to{std::clamp(from.x + step_x, -coordinate_limit, coordinate_limit),
                           std::clamp(from.y + step_y, -coordinate_limit, coordinate_limit)};
            line_pixels(from, to, drawing_colour_);
            if (!return_after_move) {
                last_point_ = to;
            }
            return_after_move = false;
        }
    }
}

}  // namespace pelixar

#include "screen/surface.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    // Halves away from zero, as lround does, without the library call.
    return static_cast<int>(clamped < 0 ? clamped - 0.5 : clamped + 0.5);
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

// Sets a run of pixels eight at a time: the runs of the board are short, where
// a library fill costs more in starting than in writing.
void fill_span(Colour* first, std::size_t count, Colour colour)
{
    const std::uint64_t eight = colour * std::uint64_t{0x0101010101010101U};
    std::size_t done = 0;
    for (; done + 8 <= count; done += 8) {
        std::memcpy(first + done, &eight, sizeof eight);
    }
    for (; done < count; ++done) {
        first[done] = colour;
    }
}

// The turtle turns by whole degrees only, so the offsets of one unit of length
// in each direction come from a table made once rather than from the library at
// every move: x stretched by 256/213 for the pixels being taller than wide.
struct UnitOffset {
    double x;
    double y;
};

// degrees is 0..359, as "TA" leaves the direction.
UnitOffset unit_offset(int degrees)
{
    static const std::array<UnitOffset, 360> offsets = [] {
        std::array<UnitOffset, 360> table{};
        for (std::size_t d = 0; d < table.size(); ++d) {
            const double radians = static_cast<double>(d) * std::numbers::pi / 180.0;
            table[d] = {-std::sin(radians) * 256.0 / 213.0, -std::cos(radians)};
        }
        return table;
    }();
    return offsets[static_cast<std::size_t>(degrees)];
}

// A turtle offset in whole pixels: first held as a whole multiple of 1/256,
// then rounded to a pixel with halves going up (-8.5 gives -8, 8.5 gives 9).
int whole_pixels(double offset)
{
    // Turtle offsets are far inside the range of the integer, so truncating
    // and stepping down for negative fractions floors without a library call.
    const double scaled = (offset * 256.0) + 0.5;
    auto in_256ths = static_cast<std::int64_t>(scaled);
    in_256ths -= static_cast<std::int64_t>(static_cast<double>(in_256ths) > scaled);
    // Adding half a pixel and shifting away the fraction floors it.
    return static_cast<int>((in_256ths + 128) >> 8);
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

void Surface::draw_glyph(int row, int column, std::uint8_t code)
{
    last_write_[(static_cast<std::size_t>(row - 1) * text_columns) + static_cast<std::size_t>(column - 1)] =
        ++text_writes_;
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

bool Surface::written_after(int row, int column, std::uint32_t mark) const
{
    if (row < 1 || row > text_rows || column < 1 || column > text_columns) {
        return false;
    }
    return last_write_[(static_cast<std::size_t>(row - 1) * text_columns) +
                       static_cast<std::size_t>(column - 1)] > mark;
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
    if (dy == 0 && from.y >= 0 && from.y < surface_height) {
        // A row: one fill of its part on the surface.
        const std::int64_t left = std::max<std::int64_t>(std::min(from.x, to.x), 0);
        const std::int64_t right = std::min<std::int64_t>(std::max(from.x, to.x), surface_width - 1);
        if (left <= right) {
            fill_span(pixels_.data() + (static_cast<std::ptrdiff_t>(from.y) * surface_width) + left,
                      static_cast<std::size_t>(right - left + 1), colour);
        }
        return;
    }
    if (dx == 0 && from.x >= 0 && from.x < surface_width) {
        // A column: one pixel a row of its part on the surface.
        const std::int64_t top = std::max<std::int64_t>(std::min(from.y, to.y), 0);
        const std::int64_t bottom = std::min<std::int64_t>(std::max(from.y, to.y), surface_height - 1);
        for (std::int64_t y = top; y <= bottom; ++y) {
            pixels_[static_cast<std::size_t>(y * surface_width + from.x)] = colour;
        }
        return;
    }
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) {
        set_pixel(from.x, from.y, colour);
        return;
    }
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const auto inside = [](Point p) {
        return p.x >= 0 && p.x < surface_width && p.y >= 0 && p.y < surface_height;
    };
    if (inside(from) && inside(to)) {
        line_inside(from, to, colour);
        return;
    }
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
    if (first > last) {
        return;
    }
    // The shorter-axis offset of step i is (2 i minor + steps) / (2 steps); it
    // is kept as a quotient and a remainder that each step moves on by 2 minor.
    const std::int64_t divisor = 2 * steps;
    const std::int64_t numerator = 2 * first * minor_abs + steps;
    std::int64_t offset = numerator / divisor;
    std::int64_t remainder = numerator % divisor;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = major_start + major_sign * i;
        const std::int64_t minor = minor_start + minor_sign * offset;
        if (x_major) {
            set_pixel(static_cast<int>(major), static_cast<int>(minor), colour);
        } else {
            set_pixel(static_cast<int>(minor), static_cast<int>(major), colour);
        }
        remainder += 2 * minor_abs;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++offset;
        }
    }
}

// A line whose two ends are on the surface, so that every pixel between them
// is: the steps of line_pixels, walked as offsets into the pixel store.
void Surface::line_inside(Point from, Point to, Colour colour)
{
    // Both ends are on the surface, so every number here is small.
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const int x_step = dx < 0 ? -1 : 1;
    const int y_step = dy < 0 ? -surface_width : surface_width;
    const int major_stride = x_major ? x_step : y_step;
    const int minor_stride = x_major ? y_step : x_step;
    const int twice_minor = 2 * (x_major ? std::abs(dy) : std::abs(dx));
    const int twice_steps = 2 * steps;
    int at = (from.y * surface_width) + from.x;
    // The remainder starts at steps, which is (2 * 0 * minor + steps) modulo
    // 2 steps; without a branch on the carry, which for the slopes of a fan
    // would be guessed wrong at every other pixel.
    int remainder = steps;
    for (int i = 0; i <= steps; ++i) {
        pixels_[static_cast<std::size_t>(at)] = colour;
        remainder += twice_minor;
        const int carry = remainder >= twice_steps ? 1 : 0;
        remainder -= carry * twice_steps;
        at += major_stride + (carry * minor_stride);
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
    last_point_ = b;
    const int left = std::min(a.x, b.x);
    const int right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int bottom = std::max(a.y, b.y);
    const bool on_surface = left >= 0 && right < surface_width && top >= 0 && bottom < surface_height;
    if (!on_surface || bottom - top < 2) {
        line_pixels(a, {b.x, a.y}, drawing_colour_);
        line_pixels({b.x, a.y}, b, drawing_colour_);
        line_pixels(b, {a.x, b.y}, drawing_colour_);
        line_pixels({a.x, b.y}, a, drawing_colour_);
        return;
    }
    // The same pixels as its four sides, drawn as two rows and the columns
    // between them: the grid is 64 such boxes.
    Colour* const top_row = pixels_.data() + (static_cast<std::ptrdiff_t>(top) * surface_width);
    const std::size_t width = static_cast<std::size_t>(right) - static_cast<std::size_t>(left) + 1;
    fill_span(top_row + left, width, drawing_colour_);
    fill_span(top_row + (static_cast<std::ptrdiff_t>(bottom - top) * surface_width) + left, width,
              drawing_colour_);
    for (int y = top + 1; y < bottom; ++y) {
        Colour* const row = top_row + (static_cast<std::ptrdiff_t>(y - top) * surface_width);
        row[left] = drawing_colour_;
        row[right] = drawing_colour_;
    }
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

namespace {

// While a fill runs, the pixels it has reached hold this fifth value, outside
// the four colours, which tells them from pixels that held the paint colour
// before.
constexpr Colour reached = 4;

// The pixels a fill may still take: neither the border colour nor reached.
// Runs of them are found eight pixels at a time, a word of the row at once.
class OpenPixels {
public:
    explicit OpenPixels(Colour border) : border_(border) {}

    [[nodiscard]] bool open(Colour c) const { return c != border_ && c != reached; }

    // The first pixel from `at` to `last` that is not open (last + 1 if none).
    [[nodiscard]] int skip_open(const Colour* row, int at, int last) const
    {
        for (; at + 7 <= last; at += 8) {
            const std::uint64_t closed = closed_bytes(word_at(row + at));
            if (closed != 0) {
                return at + (std::countr_zero(closed) / 8);
            }
        }
        while (at <= last && open(row[at])) {
            ++at;
        }
        return at;
    }

    // The first open pixel from `at` to `last` (last + 1 if none).
    [[nodiscard]] int skip_closed(const Colour* row, int at, int last) const
    {
        for (; at + 7 <= last; at += 8) {
            const std::uint64_t open_bytes = ~closed_bytes(word_at(row + at)) & high_bits;
            if (open_bytes != 0) {
                return at + (std::countr_zero(open_bytes) / 8);
            }
        }
        while (at <= last && !open(row[at])) {
            ++at;
        }
        return at;
    }

    // The leftmost pixel of the open run that ends at `at`, going no further
    // left than `first`.
    [[nodiscard]] int run_start(const Colour* row, int at, int first) const
    {
        for (; at - 8 >= first; at -= 8) {
            const std::uint64_t closed = closed_bytes(word_at(row + at - 8));
            if (closed != 0) {
                return at - 8 + ((63 - std::countl_zero(closed)) / 8) + 1;
            }
        }
        while (at > first && open(row[at - 1])) {
            --at;
        }
        return at;
    }

private:
    static constexpr std::uint64_t low_bits = 0x0101010101010101U;
    static constexpr std::uint64_t high_bits = 0x8080808080808080U;

    // The eight pixels from `p` on, the first in the lowest byte.
    static std::uint64_t word_at(const Colour* p)
    {
        std::array<std::uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), p, bytes.size());
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            word |= std::uint64_t{bytes[k]} << (8 * k);
        }
        return word;
    }

    // The high bit of each byte of `word` that equals `value`, exactly.
    static std::uint64_t equal_bytes(std::uint64_t word, Colour value)
    {
        const std::uint64_t x = word ^ (value * low_bits);
        const std::uint64_t nonzero = ((x & ~high_bits) + ~high_bits) | x;
        return ~nonzero & high_bits;
    }

    [[nodiscard]] std::uint64_t closed_bytes(std::uint64_t word) const
    {
        return equal_bytes(word, border_) | equal_bytes(word, reached);
    }

    Colour border_;
};

}  // namespace

// Span by span over 4-connected neighbours, with a stack of seeds instead of
// recursion: only the border colour stops the paint, so pixels that already
// hold the paint colour are passed through. Each span reached is marked, kept,
// and painted once the fill is done.
void Surface::flood_fill(double x, double y, int paint, int border)
{
    const Point start{to_coordinate(x), to_coordinate(y)};
    last_point_ = start;
    const Colour paint_colour = to_colour(paint);
    const OpenPixels pixels(to_colour(border));
    if (start.x < 0 || start.x >= surface_width || start.y < 0 || start.y >= surface_height ||
        !pixels.open(pixel(start.x, start.y))) {
        return;
    }
    struct Span {
        int y;
        int left;
        int right;
    };
    std::vector<Span> spans;
    spans.reserve(surface_height);
    const auto row_at = [this](int row_y) {
        return pixels_.data() + (static_cast<std::ptrdiff_t>(row_y) * surface_width);
    };
    // A seed is a run of open pixels found next to a span: it remembers that
    // span, whose pixels need no second look, and how much of its own run is
    // known already; the run may go on only past an end that was the end of
    // the part looked at.
    struct Seed {
        Span run;
        Span from;
        bool open_left;
        bool open_right;
    };
    std::vector<Seed> seeds;
    seeds.reserve(surface_height);
    seeds.push_back({{start.y, start.x, start.x}, {-1, 1, 0}, true, true});
    // Seeds for the runs of open pixels of row next_y between first and last.
    const auto find_seeds = [&](int next_y, int first, int last, const Span& from) {
        const Colour* const next = row_at(next_y);
        for (int at = pixels.skip_closed(next, first, last); at <= last;) {
            const int end = pixels.skip_open(next, at, last);
            seeds.push_back({{next_y, at, end - 1}, from, at == first, end > last});
            at = pixels.skip_closed(next, end, last);
        }
    };
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        Colour* const row = row_at(seed.run.y);
        // Spans are whole runs, so a run that is still open at its start has
        // been taken by no span yet.
        if (!pixels.open(row[seed.run.left])) {
            continue;
        }
        const int left = seed.open_left ? pixels.run_start(row, seed.run.left, 0) : seed.run.left;
        const int right =
            seed.open_right ? pixels.skip_open(row, seed.run.right, surface_width - 1) - 1 : seed.run.right;
        const Span span{seed.run.y, left, right};
        std::fill(row + span.left, row + span.right + 1, reached);
        spans.push_back(span);
        for (const int next_y : {span.y - 1, span.y + 1}) {
            if (next_y < 0 || next_y >= surface_height) {
                continue;
            }
            if (next_y == seed.from.y) {
                // The span it came from is reached already: only what lies
                // beyond it on either side is looked at.
                find_seeds(next_y, span.left, std::min(span.right, seed.from.left - 1), span);
                find_seeds(next_y, std::max(span.left, seed.from.right + 1), span.right, span);
            } else {
                find_seeds(next_y, span.left, span.right, span);
            }
        }
    }
    for (const Span& span : spans) {
        Colour* const row = row_at(span.y);
        std::fill(row + span.left, row + span.right + 1, paint_colour);
    }
}

namespace {

// A turtle command's number: an optional sign and digits, read up to the
// first other character; `absent` when there are no digits. Values are capped
// so that no text can overflow them.
long read_turtle_number(std::string_view text, std::size_t& position, long absent)
{
    std::size_t at = position;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digits_start = at;
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (value < coordinate_limit) {
            value = (value * 10) + (text[at] - '0');
        }
    }
    position = at;
    if (at == digits_start) {
        return absent;
    }
    value = std::min(value, long{coordinate_limit});
    return negative ? -value : value;
}

// Clearing bit 5 makes a small letter capital and leaves every other byte
// unable to pass for one of the command letters.
char upper(char c)
{
    return static_cast<char>(static_cast<unsigned char>(c) & 0xDFU);
}

}  // namespace

// A fan moves by one length in every direction in turn, so the steps of the
// last length are kept, each worked out the first time it is needed.
Point Surface::turtle_step(int angle, long length)
{
    if (length != turtle_steps_.length) {
        turtle_steps_.length = length;
        turtle_steps_.known.reset();
    }
    const auto index = static_cast<std::size_t>(angle);
    if (!turtle_steps_.known.test(index)) {
        const UnitOffset unit = unit_offset(angle);
        turtle_steps_.steps[index] = {whole_pixels(static_cast<double>(length) * unit.x),
                                      whole_pixels(static_cast<double>(length) * unit.y)};
        turtle_steps_.known.set(index);
    }
    return turtle_steps_.steps[index];
}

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
            const long degrees = read_turtle_number(commands, at, 0);
            const long turn = degrees % 360;
            angle = static_cast<int>(turn < 0 ? turn + 360 : turn);
        } else if (command == 'N') {
            return_after_move = true;
        } else if (command == 'U') {
            const Point step = turtle_step(angle, read_turtle_number(commands, at, 1));
            const Point from = last_point_;
            const Point to{std::clamp(from.x + step.x, -coordinate_limit, coordinate_limit),
                           std::clamp(from.y + step.y, -coordinate_limit, coordinate_limit)};
            line_pixels(from, to, drawing_colour_);
            if (!return_after_move) {
                last_point_ = to;
            }
            return_after_move = false;
        }
    }
}

}  // namespace pelixar

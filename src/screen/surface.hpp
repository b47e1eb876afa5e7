// The display surface: 320 x 200 pixels of colour numbers 0..3, a 25 x 40 text
// grid of 8 x 8 cells laid over the same pixels, the text cursor, the last point
// and the current drawing colour.
//
// Contract: no operation ever writes outside the pixel store, whatever its
// arguments; the cursor always stays inside the grid (rows 1..25, columns 1..40).
// Text that passes the last row scrolls the whole surface up one text row.
//
// The operations live by subject: set-up and pixels in surface.cpp, text in
// surface_text.cpp, points, lines and boxes in surface_lines.cpp, the flood fill
// in surface_fill.cpp and the turtle in turtle.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/geometry.hpp"
#include "screen/palette.hpp"
#include "screen/pixel_store.hpp"

namespace pelixar {

inline constexpr int text_rows = 25;
inline constexpr int text_columns = 40;
inline constexpr int cell_size = 8;

class TurtleSteps;

// How print_text leaves the cursor.
enum class Ending { new_line, stay };

struct TextCursor {
    int row = 1;
    int column = 1;
    friend bool operator==(TextCursor, TextCursor) = default;
};

class Surface {
public:
    Surface();

    // Screen set-up.
    void set_screen_mode();
    void set_background_colour(int standard_colour);
    void hide_key_line();
    void clear_screen();
    [[nodiscard]] int background_colour() const { return background_; }

    // Pixels.
    [[nodiscard]] Colour pixel(int x, int y) const;
    [[nodiscard]] const std::array<Colour, pixel_count>& pixels() const { return pixels_.colours(); }

    // Text.
    void move_cursor(double row, double column);
    void print_text(std::string_view text, Ending ending);
    void print_number(float value, Ending ending);
    // Writes one character at the cursor and moves on, wrapping after column 40
    // without the fit rule (the way prompts and typed characters are written).
    void put_char(std::uint8_t code);
    // Puts the cursor on a cell (clamped to the grid), with no wrap pending.
    void place_cursor(TextCursor cell);
    void new_line();
    [[nodiscard]] TextCursor cursor() const { return cursor_; }
    // True after a character was written in column 40: the next character goes
    // to column 1 of the next row.
    [[nodiscard]] bool wrap_pending() const { return wrap_pending_; }
    // Counts the text rows scrolled away since the surface was made, so a line
    // editor can follow its own text when the screen scrolls under it.
    [[nodiscard]] long scroll_count() const { return scroll_count_; }

    // The character shown in a cell, read back from its pixels: the code whose
    // glyph matches the cell exactly (32 for a blank cell), or unreadable_cell.
    [[nodiscard]] std::uint8_t char_at(int row, int column) const;
    // One text row read back, 40 code page 437 bytes.
    [[nodiscard]] std::string text_row(int row) const;
    static constexpr std::uint8_t unreadable_cell = 177;

    // Each character written into a cell counts one text write, and the cell
    // keeps the count of its last one, so a reader that noted text_writes() at
    // some moment can tell which cells were written after it (the voice reads
    // out what appeared since the pupil's last line).
    [[nodiscard]] std::uint32_t text_writes() const { return text_writes_; }
    [[nodiscard]] bool written_after(int row, int column, std::uint32_t mark) const;

    // Drawing. Coordinates are rounded to the nearest integer; pixels off the
    // surface are skipped.
    void draw_line(double x1, double y1, double x2, double y2, int colour = colour::white);
    void draw_box(double x1, double y1, double x2, double y2, int colour = colour::white);
    void fill_box(double x1, double y1, double x2, double y2, int colour = colour::white);
    void plot_point(double x, double y, int colour = colour::white);
    void flood_fill(double x, double y, int paint, int border);
    // The turtle, from the last point in the drawing colour. A caller that
    // draws many strings of one length (a fan) keeps one TurtleSteps for all of
    // them; without one, each string works its steps out afresh.
    void turtle_draw(std::string_view commands);
    void turtle_draw(std::string_view commands, TurtleSteps& steps);

    [[nodiscard]] Point last_point() const { return last_point_; }
    [[nodiscard]] Colour drawing_colour() const { return drawing_colour_; }

private:
    void draw_glyph(int row, int column, std::uint8_t code);
    void scroll_up();
    // The pixels of a line from `from` to `to`, both ends included, clipped to
    // the surface; the last point and drawing colour are left alone.
    void line_pixels(Point from, Point to, Colour colour);

    PixelStore pixels_;
    TextCursor cursor_;
    bool wrap_pending_ = false;
    long scroll_count_ = 0;
    Point last_point_;
    Colour drawing_colour_ = colour::white;
    bool in_graphics_mode_ = false;
    int background_ = 0;
    std::uint32_t text_writes_ = 0;
    std::array<std::uint32_t, std::size_t{text_rows} * text_columns> last_write_{};
};

// The 25 text rows read back from the pixels as UTF-8, a cell that matches no
// glyph as U+2592, each row followed by a line feed.
std::string surface_text(const Surface& screen);

}  // namespace pelixar

// screen_compare: checks a screenshot of the tutor's window against the
// surface that pelixar-headless drew for the same keys.
//
//   screen_compare SHOT.ppm SURFACE.raw BACKGROUND X Y WIDTH HEIGHT ROW COLUMN [skip|lit|unlit]
//
// SHOT is a binary PPM of the whole screen (8 or 16 bits a sample); SURFACE
// holds the 64,000 colour numbers of `pelixar-headless --raw`; the window's
// output covers WIDTH x HEIGHT pixels from X,Y. Every surface pixel is sampled
// at its centre in the 4:3 rectangle the window computes (shown_rect), and must
// show its colour through the palette of BACKGROUND; every window pixel outside
// the rectangle must show colour 0. The window draws its blinking cursor in
// the text cell ROW,COLUMN: with skip (the default) that cell is left out;
// with lit its two bottom pixel rows must show the cursor's white, with unlit
// the cell must show the surface alone. With notice, the surface pixels that
// differ must make one notice drawn over the picture: their bounding box, which
// is printed, lies inside the 4:3 rectangle, covers part of it but not all of
// it, and shows both the notice's white face and its black text and border;
// the pixels around the rectangle must show colour 0 as before. Exits 0 on a
// match, 1 on a difference, 2 on bad input.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ppm_image.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"
#include "view/view_layout.hpp"

namespace {

using pelixar::Rgb;
using pelixar::window_test::Image;
using pelixar::window_test::read_file;
using pelixar::window_test::read_ppm;

constexpr std::size_t surface_pixels = std::size_t{pelixar::surface_width} * pelixar::surface_height;

std::size_t surface_index(int x, int y)
{
    return static_cast<std::size_t>(y) * pelixar::surface_width + static_cast<std::size_t>(x);
}

std::optional<int> number_argument(const char* text)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value) || !in.eof()) {
        return std::nullopt;
    }
    return value;
}

std::string describe(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c[0], c[1], c[2]);
    return text;
}

struct Window {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Counts the differences, printing the first few; or, for a notice, notes
// where the surface's differ and what they show.
class Differences {
public:
    explicit Differences(bool notice = false) : notice_(notice) {}

    void check(const char* what, int x, int y, Rgb seen, Rgb expected, int shot_x = 0, int shot_y = 0)
    {
        if (seen == expected) {
            return;
        }
        if (notice_ && std::string_view(what) == "surface pixel") {
            left_ = std::min(left_, shot_x);
            top_ = std::min(top_, shot_y);
            right_ = std::max(right_, shot_x + 1);
            bottom_ = std::max(bottom_, shot_y + 1);
            white_ += seen == pelixar::white ? 1 : 0;
            black_ += seen == Rgb{0, 0, 0} ? 1 : 0;
            return;
        }
        if (++count_ <= 5) {
            std::cout << what << " " << x << "," << y << ": screen shows " << describe(seen) << ", expected "
                      << describe(expected) << "\n";
        }
    }
    [[nodiscard]] long count() const { return count_; }

    // The notice's bounding box on the screenshot (empty for none) and how
    // many of its samples show white and black.
    struct Notice {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        long white = 0;
        long black = 0;
    };
    [[nodiscard]] Notice notice() const
    {
        if (right_ <= left_) {
            return {};
        }
        return {left_, top_, right_ - left_, bottom_ - top_, white_, black_};
    }

private:
    bool notice_ = false;
    long count_ = 0;
    int left_ = 1 << 30;
    int top_ = 1 << 30;
    int right_ = -1;
    int bottom_ = -1;
    long white_ = 0;
    long black_ = 0;
};

enum class CursorCheck { skip, lit, unlit, notice };

std::optional<CursorCheck> cursor_check(std::string_view word)
{
    if (word == "skip") {
        return CursorCheck::skip;
    }
    if (word == "lit") {
        return CursorCheck::lit;
    }
    if (word == "unlit") {
        return CursorCheck::unlit;
    }
    if (word == "notice") {
        return CursorCheck::notice;
    }
    return std::nullopt;
}

void compare_surface(const Image& shot, const std::string& surface, int background, Window window,
                     pelixar::TextCursor cursor, CursorCheck check, Differences& differences)
{
    const auto palette = pelixar::surface_palette(background);
    const pelixar::ShownRect rect = pelixar::shown_rect(window.width, window.height);
    for (int y = 0; y < pelixar::surface_height; ++y) {
        for (int x = 0; x < pelixar::surface_width; ++x) {
            const bool in_cursor_cell =
                y / pelixar::cell_size + 1 == cursor.row && x / pelixar::cell_size + 1 == cursor.column;
            if (in_cursor_cell && (check == CursorCheck::skip || check == CursorCheck::notice)) {
                continue;
            }
            // The cursor is the two bottom pixel rows of its cell.
            const bool in_cursor_bar = in_cursor_cell && check == CursorCheck::lit &&
                                       y % pelixar::cell_size >= pelixar::cell_size - 2;
            // The centre of the surface pixel, in whole screen pixels.
            const int shot_x = window.x + rect.x + (2 * x + 1) * rect.width / (2 * pelixar::surface_width);
            const int shot_y = window.y + rect.y + (2 * y + 1) * rect.height / (2 * pelixar::surface_height);
            const auto colour = static_cast<std::uint8_t>(surface[surface_index(x, y)]);
            differences.check(in_cursor_bar ? "cursor pixel" : "surface pixel", x, y, shot.at(shot_x, shot_y),
                              in_cursor_bar ? pelixar::white : palette[colour & 3U], shot_x, shot_y);
        }
    }
}

void compare_border(const Image& shot, int background, Window window, Differences& differences)
{
    const Rgb border = pelixar::surface_palette(background)[0];
    const pelixar::ShownRect rect = pelixar::shown_rect(window.width, window.height);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const bool inside =
                x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            if (!inside) {
                differences.check("border pixel", x, y, shot.at(window.x + x, window.y + y), border);
            }
        }
    }
}

bool notice_shown(const Differences::Notice& notice, Window window)
{
    if (notice.width == 0) {
        std::cout << "no notice: the window shows the surface alone\n";
        return false;
    }
    const pelixar::ShownRect rect = pelixar::shown_rect(window.width, window.height);
    const int left = window.x + rect.x;
    const int top = window.y + rect.y;
    std::cout << "notice " << notice.width << "x" << notice.height << "+" << notice.x << "+" << notice.y
              << ", " << notice.white << " white and " << notice.black << " black samples";
    const bool inside = notice.x >= left && notice.y >= top && notice.x + notice.width <= left + rect.width &&
                        notice.y + notice.height <= top + rect.height;
    const long area = static_cast<long>(notice.width) * notice.height;
    const long picture = static_cast<long>(rect.width) * rect.height;
    if (!inside || area * 20 < picture || area >= picture || notice.white == 0 || notice.black == 0) {
        std::cout << ": not one notice over part of the picture " << rect.width << "x" << rect.height << "+"
                  << left << "+" << top << "\n";
        return false;
    }
    std::cout << ", over the picture\n";
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto check = argc == 11 ? cursor_check(argv[10]) : std::optional<CursorCheck>(CursorCheck::skip);
    if ((argc != 10 && argc != 11) || !check) {
        std::cerr << "usage: screen_compare SHOT.ppm SURFACE.raw BACKGROUND X Y WIDTH HEIGHT ROW COLUMN "
                     "[skip|lit|unlit|notice]\n";
        return 2;
    }
    std::vector<int> numbers;
    for (int i = 3; i < 10; ++i) {
        const auto value = number_argument(argv[i]);
        if (!value) {
            std::cerr << "screen_compare: '" << argv[i] << "' is not a whole number\n";
            return 2;
        }
        numbers.push_back(*value);
    }
    const int background = numbers[0];
    const Window window{numbers[1], numbers[2], numbers[3], numbers[4]};
    const pelixar::TextCursor cursor{numbers[5], numbers[6]};

    const auto shot_bytes = read_file(argv[1]);
    const auto shot = shot_bytes ? read_ppm(*shot_bytes) : std::nullopt;
    if (!shot) {
        std::cerr << "screen_compare: " << argv[1] << " is not a readable binary PPM\n";
        return 2;
    }
    const auto surface = read_file(argv[2]);
    if (!surface || surface->size() != surface_pixels) {
        std::cerr << "screen_compare: " << argv[2] << " does not hold 64,000 colour numbers\n";
        return 2;
    }
    if (window.width <= 0 || window.height <= 0 || window.x < 0 || window.y < 0 ||
        window.x + window.width > shot->width || window.y + window.height > shot->height) {
        std::cout << "the window " << window.width << "x" << window.height << "+" << window.x << "+"
                  << window.y << " is not wholly on the " << shot->width << "x" << shot->height
                  << " screenshot\n";
        return 1;
    }

    Differences differences(*check == CursorCheck::notice);
    compare_surface(*shot, *surface, background, window, cursor, *check, differences);
    compare_border(*shot, background, window, differences);
    if (differences.count() != 0) {
        std::cout << differences.count() << " pixels differ\n";
        return 1;
    }
    if (*check == CursorCheck::notice) {
        return notice_shown(differences.notice(), window) ? 0 : 1;
    }
    std::cout << "the window shows the surface\n";
    return 0;
}

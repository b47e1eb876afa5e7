// pelixar-icon: turns a screen that the headless driver wrote with --raw into
// square icons of the board, one PNG a size.
//
//   pelixar-icon RAW SIZE FILE [SIZE FILE ...]
//
// Only the board (10, 20)-(170, 148) is kept, on the background colour, with a
// margin of four pixels left and right. The square is taken in the window's
// proportions, where each pixel is 1.2 times taller than wide, so the board
// stays a square. Each icon pixel is the average, in linear light, of the
// screen pixels it covers: a thin grid line fades instead of vanishing.
// Exits 0 after writing every file, 2 with a message otherwise.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/output_file.hpp"
#include "board/board.hpp"
#include "screen/palette.hpp"
#include "screen/png_writer.hpp"
#include "screen/surface.hpp"

namespace {

using pelixar::surface_height;
using pelixar::surface_width;

using pelixar::board_left;
// Blue, the background colour the title screen chooses for the whole run.
constexpr int background = 1;
constexpr double pixel_aspect = 1.2;
constexpr double margin = 4.0;

// The part of the screen an icon shows, in pixels (edges, not centres).
struct Window {
    double left;
    double top;
    double width;
    double height;
};

constexpr Window board_window()
{
    const double width = (pelixar::board_right - board_left + 1) + 2 * margin;
    const double height = width / pixel_aspect;
    const double middle_y = (pelixar::board_top + pelixar::board_bottom + 1) / 2.0;
    return {board_left - margin, middle_y - height / 2, width, height};
}

// The colour number of a screen pixel, or the background off the board.
int board_colour(const std::string& raw, int x, int y)
{
    const bool on_board =
        x >= board_left && x <= pelixar::board_right && y >= pelixar::board_top && y <= pelixar::board_bottom;
    return on_board ? raw[(static_cast<std::size_t>(y) * surface_width) + static_cast<std::size_t>(x)] & 3
                    : 0;
}

double to_linear(std::uint8_t value)
{
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::uint8_t to_srgb(double linear)
{
    const double v = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Which screen pixels along one axis an icon pixel covers, and how much of each.
struct Share {
    int pixel;
    double weight;
};

std::vector<Share> shares(double start, double length)
{
    std::vector<Share> out;
    const double end = start + length;
    for (int p = static_cast<int>(std::floor(start)); p < end; ++p) {
        const double overlap = std::min<double>(end, p + 1) - std::max<double>(start, p);
        if (overlap > 0) {
            out.push_back({p, overlap});
        }
    }
    return out;
}

using RgbImage = std::vector<std::uint8_t>;  // size x size x 3, row by row

RgbImage board_icon(const std::string& raw, int size)
{
    const Window window = board_window();
    const auto palette = pelixar::surface_palette(background);
    std::array<std::array<double, 3>, 4> linear{};
    for (std::size_t c = 0; c < palette.size(); ++c) {
        for (std::size_t k = 0; k < 3; ++k) {
            linear[c][k] = to_linear(palette[c][k]);
        }
    }
    const double step_x = window.width / size;
    const double step_y = window.height / size;
    RgbImage image;
    image.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3);
    for (int row = 0; row < size; ++row) {
        const auto ys = shares(window.top + row * step_y, step_y);
        for (int column = 0; column < size; ++column) {
            const auto xs = shares(window.left + column * step_x, step_x);
            std::array<double, 3> sum{};
            double total = 0;
            for (const Share& y : ys) {
                for (const Share& x : xs) {
                    const auto colour = static_cast<std::size_t>(board_colour(raw, x.pixel, y.pixel));
                    const double weight = x.weight * y.weight;
                    for (std::size_t k = 0; k < 3; ++k) {
                        sum[k] += weight * linear[colour][k];
                    }
                    total += weight;
                }
            }
            for (std::size_t k = 0; k < 3; ++k) {
                image.push_back(to_srgb(sum[k] / total));
            }
        }
    }
    return image;
}

std::optional<int> icon_size(std::string_view text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > 1024) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (text.empty() || value < 16 || value > 1024) {
        return std::nullopt;
    }
    return value;
}

int fail(const std::string& message)
{
    std::cerr << "pelixar-icon: " << message << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        return fail("usage: pelixar-icon RAW SIZE FILE [SIZE FILE ...]");
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string raw(std::istreambuf_iterator<char>(in), {});
    if (raw.size() != static_cast<std::size_t>(surface_width) * surface_height) {
        return fail(std::string(argv[1]) + " is not a screen of 64000 colour numbers");
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const auto size = icon_size(argv[i]);
        if (!size) {
            return fail(std::string("icon size '") + argv[i] + "' is not a whole number from 16 to 1024");
        }
        const std::string png = pelixar::rgb_png(*size, *size, board_icon(raw, *size));
        if (const std::error_code error = pelixar::write_whole_file(argv[i + 1], png)) {
            return fail(std::string("cannot write ") + argv[i + 1] + ": " + error.message());
        }
    }
    return 0;
}

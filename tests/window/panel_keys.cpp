// panel_keys: prints where the window puts the picture and the keys of its
// key panel on an output, by the window's own layout, for the real-window
// tests that click on the keys; given a screenshot of the window showing its
// panel, it also measures each key there.
//
//   panel_keys [--scanning] WIDTH HEIGHT DOTS_PER_INCH [SHOT.ppm]
//
// With --scanning, the keys as one-switch scanning lays them out.
// Prints "picture X Y WIDTH HEIGHT", then a line "NAME X Y WIDTH HEIGHT" for
// each key, by its accessible name. With SHOT (a binary PPM of the whole
// output), each key's line goes on with what the screenshot shows of it:
// "FACE_WIDTH FACE_HEIGHT CHARACTERS LABEL_WIDTH LABEL_HEIGHT GLYPH_ROWS
// LABEL_PIXELS": the size of the key's face, all of one colour around its
// label, measured across its top row and down its left column from the
// layout's corner; the number of characters of its label; the size of the
// box holding the label's pixels (those of another colour inside the face)
// and how many there are; and how many rows of the 8 x 8 font the label's
// glyphs fill, so that LABEL_HEIGHT / GLYPH_ROWS is the factor the font was
// drawn at. Exits 0, 1 when the screenshot cannot be read, or 2 on bad
// arguments.

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "ppm_image.hpp"
#include "view/key_panel.hpp"
#include "view/panel_image.hpp"

namespace {

using pelixar::ShownRect;
using pelixar::window_test::Image;

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

void print(std::string_view name, ShownRect r)
{
    std::cout << name << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height;
}

// The rows of the font the glyphs fill, from the highest to the lowest.
int glyph_rows(std::string_view label)
{
    int top = 8;
    int bottom = -1;
    for (const pelixar::Glyph& glyph : pelixar::label_glyphs(label)) {
        for (int row = 0; row < 8; ++row) {
            if (glyph.at(static_cast<std::size_t>(row)) != 0) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    return bottom - top + 1;
}

bool on_shot(const Image& shot, int x, int y)
{
    return x >= 0 && y >= 0 && x < shot.width && y < shot.height;
}

// What the screenshot shows of the key laid out at r.
void measure(const Image& shot, ShownRect r, std::string_view label)
{
    const int x0 = r.x + 1;
    const int y0 = r.y + 1;
    if (!on_shot(shot, x0, y0)) {
        std::cout << " 0 0 0 0 0 0 0";
        return;
    }
    const pelixar::Rgb face = shot.at(x0, y0);
    int left = x0;
    int right = x0;
    int top = y0;
    int bottom = y0;
    while (on_shot(shot, left - 1, y0) && shot.at(left - 1, y0) == face) {
        --left;
    }
    while (on_shot(shot, right + 1, y0) && shot.at(right + 1, y0) == face) {
        ++right;
    }
    while (on_shot(shot, x0, top - 1) && shot.at(x0, top - 1) == face) {
        --top;
    }
    while (on_shot(shot, x0, bottom + 1) && shot.at(x0, bottom + 1) == face) {
        ++bottom;
    }
    int ink_left = right + 1;
    int ink_right = left - 1;
    int ink_top = bottom + 1;
    int ink_bottom = top - 1;
    long pixels = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (shot.at(x, y) != face) {
                ++pixels;
                ink_left = std::min(ink_left, x);
                ink_right = std::max(ink_right, x);
                ink_top = std::min(ink_top, y);
                ink_bottom = std::max(ink_bottom, y);
            }
        }
    }
    std::cout << ' ' << right - left + 1 << ' ' << bottom - top + 1 << ' '
              << pelixar::label_glyphs(label).size() << ' ' << std::max(0, ink_right - ink_left + 1) << ' '
              << std::max(0, ink_bottom - ink_top + 1) << ' ' << glyph_rows(label) << ' ' << pixels;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool scanning = argc > 1 && std::string_view(argv[1]) == "--scanning";
    if (scanning) {
        --argc;
        ++argv;
    }
    const bool arguments = argc == 4 || argc == 5;
    const auto width = arguments ? number(argv[1]) : std::nullopt;
    const auto height = arguments ? number(argv[2]) : std::nullopt;
    const auto dpi = arguments ? number(argv[3]) : std::nullopt;
    if (!width || !height || !dpi) {
        std::cerr << "usage: panel_keys [--scanning] WIDTH HEIGHT DOTS_PER_INCH [SHOT.ppm]\n";
        return 2;
    }
    std::optional<Image> shot;
    if (argc == 5) {
        const auto bytes = pelixar::window_test::read_file(argv[4]);
        shot = bytes ? pelixar::window_test::read_ppm(*bytes) : std::nullopt;
        if (!shot) {
            std::cerr << "panel_keys: " << argv[4] << " is not a binary PPM\n";
            return 1;
        }
    }
    const int min_key = pelixar::min_key_pixels(static_cast<float>(*dpi));
    const pelixar::ViewLayout layout = pelixar::lay_out_view(
        *width, *height, scanning ? pelixar::PanelView::scanning : pelixar::PanelView::shown, min_key,
        pelixar::window_key_gap(min_key));
    print("picture", layout.picture);
    std::cout << '\n';
    // The squares of the switching keys fill the same rows on or off.
    const pelixar::PanelState state{.panel_shown = true};
    for (const pelixar::PlacedKey& key : layout.keys) {
        print(pelixar::panel_keys()[static_cast<std::size_t>(key.key)].name, key.rect);
        if (shot) {
            measure(*shot, key.rect, pelixar::panel_label(key.key, state));
        }
        std::cout << '\n';
    }
}

/*
 * Paints the keys into one rectangular piece of the output, drawing labels bit by bit from the
 * font. Coordinates are those of the whole output until fill turns them into buffer positions and
 * cuts off what lies outside box, so a key may straddle its edge. paint_panel chooses the face
 * colour, then paint_label centres the text at the size label_scale gives.
 */
#include "frontend/panel_image.hpp"

#include <algorithm>

#include "frontend/argb_image.hpp"
#include "screen/cp437.hpp"
#include "screen/font.hpp"
#include "screen/palette.hpp"

namespace pelixar {

namespace {

constexpr int glyph_size = 8;

ShownRect intersected(ShownRect a, ShownRect b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) {
        // An empty overlap has width 0, which paint_panel tests to skip a key.
        return {};
    }
    return {left, top, right - left, bottom - top};
}

// Fills the part of r inside box.
void fill(ShownRect box, std::uint32_t* out, ShownRect r, std::uint32_t colour)
{
    const ShownRect clipped = intersected(r, box);
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
        // For a box at (100, 50) and 200 wide, pixel (110, 52) lies at 2 * 200 + 10 = 410.
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y - box.y) * box.width + (clipped.x - box.x);
        std::fill_n(line, clipped.width, colour);
    }
}

void paint_label(ShownRect box, std::uint32_t* out, ShownRect key, const std::string& label,
                 std::uint32_t colour)
{
    const int scale = label_scale(key, label.size());
    const int size = glyph_size * scale;
    const int left = key.x + (key.width - static_cast<int>(label.size()) * size) / 2;
    const int top = key.y + (key.height - size) / 2;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const Glyph& glyph = font_glyphs.at(static_cast<unsigned char>(label[i]));
        const int glyph_left = left + static_cast<int>(i) * size;
        for (int row = 0; row < glyph_size; ++row) {
            for (int column = 0; column < glyph_size; ++column) {
                // The highest bit of a glyph's row is its leftmost pixel.
                if ((glyph.at(static_cast<std::size_t>(row)) & (0x80U >> static_cast<unsigned>(column))) !=
                    0) {
                    fill(box, out, {glyph_left + column * scale, top + row * scale, scale, scale}, colour);
                }
            }
        }
    }
}

}  // namespace

std::string panel_label(int index, bool shifted)
{
    const PanelKey& key = panel_keys()[static_cast<std::size_t>(index)];
    // After conversion one byte is one glyph, so the label's size() counts characters.
    return utf8_to_cp437(shifted ? key.shifted_label : key.label);
}

int label_scale(ShownRect key, std::size_t characters)
{
    // An empty label must not divide by zero. "INVIO" on a 102 x 48 key gives min(102 / 40, 48 /
    // 16) = 2.
    const int across = characters == 0 ? key.width : key.width / (glyph_size * static_cast<int>(characters));
    return std::max(1, std::min(across, key.height / (2 * glyph_size)));
}

void paint_panel(const ViewLayout& layout, const PanelLook& look, ShownRect box, std::uint32_t* out)
{
    const auto palette = surface_palette(look.background);
    for (const PlacedKey& placed : layout.keys) {
        if (intersected(placed.rect, box).width == 0) {
            continue;
        }
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(placed.key)];
        Rgb face = palette[3];
        // Tested first, so a held Shift key shows as pressed even while Shift is on.
        if (look.pressed == placed.key) {
            face = palette[2];
        } else if (look.shifted && key.kind == PanelKeyKind::shift) {
            face = palette[1];
        }
        fill(box, out, placed.rect, argb(face));
        paint_label(box, out, placed.rect, panel_label(placed.key, look.shifted), argb(palette[0]));
    }
}

}  // namespace pelixar

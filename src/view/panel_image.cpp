/*
 * Draws keys and their labels as filled rectangles in an ARGB image that covers only the output
 * pixels of box. paint_panel picks a face colour and a label for each key that touches box;
 * paint_label then centres the label's glyphs and paint_glyphs turns their set bits into squares.
 * Positions come from the key's own rectangle, never from box, so repainting a part of the output
 * gives the same pixels as painting it whole. fill does the writing for all of them and relies on
 * its callers to keep clip inside box.
 */
#include "view/panel_image.hpp"

#include <algorithm>

#include "screen/cp437.hpp"
#include "screen/font.hpp"
#include "screen/palette.hpp"
#include "view/argb_image.hpp"

namespace pelixar {

namespace {

constexpr int glyph_size = 8;

ShownRect intersected(ShownRect a, ShownRect b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch count as apart; the zero rectangle makes fill's loop run no times
    // and lets paint_panel test the width alone.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

// Fills the part of r inside clip, in the image of box at out.
void fill(ShownRect clip, std::uint32_t* out, ShownRect box, ShownRect r, std::uint32_t colour)
{
    const ShownRect clipped = intersected(r, clip);
    for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
        // out points at pixel (box.x, box.y), so the box's origin is taken off first. The cast
        // comes before the product so that the offset is not computed in int.
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y - box.y) * box.width + (clipped.x - box.x);
        std::fill_n(line, clipped.width, colour);
    }
}

// The squares of the switching keys, six pixels of the eight high as the
// capitals are.
constexpr Glyph filled_square{0x00, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00};
constexpr Glyph empty_square{0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

void paint_label(ShownRect box, std::uint32_t* out, ShownRect key, std::string_view label,
                 std::uint32_t colour)
{
    const std::vector<Glyph> glyphs = label_glyphs(label);
    // Five characters on a 100 x 60 key: the scale is min(100 / 40, 60 / 16) = 2, the label 80
    // pixels wide, and it starts 10 from the left edge and 22 from the top.
    const int scale = label_scale(key, glyphs.size());
    const int size = glyph_size * scale;
    // A label too long for a key made very small starts at the key's left
    // edge and is cut at its right one.
    const int left = key.x + std::max(0, (key.width - static_cast<int>(glyphs.size()) * size) / 2);
    const int top = key.y + (key.height - size) / 2;
    paint_glyphs(box, out, key, glyphs, {left, top, scale}, colour);
}

}  // namespace

void fill_clipped(ShownRect clip, std::uint32_t* out, ShownRect box, ShownRect r, std::uint32_t colour)
{
    // Cutting clip to box here gives fill the bound it needs, whatever clip the caller passes.
    fill(intersected(clip, box), out, box, r, colour);
}

void paint_glyphs(ShownRect box, std::uint32_t* out, ShownRect clip, const std::vector<Glyph>& glyphs,
                  TextPlace place, std::uint32_t colour)
{
    const int left = place.left;
    const int top = place.top;
    const int scale = place.scale;
    const int size = glyph_size * scale;
    const ShownRect inside = intersected(box, clip);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& glyph = glyphs[i];
        const int glyph_left = left + static_cast<int>(i) * size;
        for (int row = 0; row < glyph_size; ++row) {
            for (int column = 0; column < glyph_size; ++column) {
                // The top bit is the leftmost column: 0x80 is column 0, 0x01 column 7. Each set
                // bit becomes a block of scale x scale pixels; clear bits leave the face below
                // untouched.
                if ((glyph.at(static_cast<std::size_t>(row)) & (0x80U >> static_cast<unsigned>(column))) !=
                    0) {
                    fill(inside, out, box, {glyph_left + column * scale, top + row * scale, scale, scale},
                         colour);
                }
            }
        }
    }
}

PanelState panel_state(const ViewLayout& layout, const PanelLook& look)
{
    return {look.shifted, layout.arrangement != ArrangementId::toggle_only, look.voice, look.scanning};
}

std::string_view panel_label(int index, const PanelState& state)
{
    return shown_label(panel_keys()[static_cast<std::size_t>(index)], state);
}

std::vector<Glyph> label_glyphs(std::string_view utf8)
{
    std::vector<Glyph> glyphs;
    while (!utf8.empty()) {
        const DecodedChar c = decode_utf8(utf8);
        utf8.remove_prefix(c.length);
        // Both squares are caught before the code page lookup, which would otherwise choose their
        // glyph. A character the code page lacks becomes '?', so the count of glyphs still equals
        // the count of characters.
        if (c.code_point == 0x25A0) {
            glyphs.push_back(filled_square);
        } else if (c.code_point == 0x25A1) {
            glyphs.push_back(empty_square);
        } else {
            glyphs.push_back(font_glyphs.at(unicode_to_cp437(c.code_point).value_or('?')));
        }
    }
    return glyphs;
}

int label_scale(ShownRect key, std::size_t characters)
{
    // An empty label would divide by zero; with the key's width in its place, the height normally
    // decides.
    const int across = characters == 0 ? key.width : key.width / (glyph_size * static_cast<int>(characters));
    return std::max(1, std::min(across, key.height / (2 * glyph_size)));
}

void paint_panel(const ViewLayout& layout, const PanelLook& look, ShownRect box, std::uint32_t* out,
                 std::span<const std::string> answers)
{
    const auto palette = surface_palette(look.background);
    const PanelState state = panel_state(layout, look);
    for (const PlacedKey& placed : layout.keys) {
        if (intersected(placed.rect, box).width == 0) {
            continue;
        }
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(placed.key)];
        const std::string_view label =
            key.kind == PanelKeyKind::answer ? answer_label(key, answers) : panel_label(placed.key, state);
        // An answer cell with no answer offered stays out of sight.
        if (key.kind == PanelKeyKind::answer && label.empty()) {
            continue;
        }
        Rgb face = palette[3];
        // Being pressed wins over being on. An empty pressed equals no key, and the toggle key
        // keeps the plain face even while it is on.
        if (look.pressed == placed.key) {
            face = palette[2];
        } else if (key.kind != PanelKeyKind::toggle && key_is_on(key, state)) {
            face = palette[1];
        }
        // The face goes first, as it would cover the label.
        fill(box, out, box, placed.rect, argb(face));
        paint_label(box, out, placed.rect, label, argb(palette[0]));
    }
}

}  // namespace pelixar

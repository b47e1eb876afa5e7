// The key panel as the window draws it: each key a white face with its label
// in the lesson's own 8 x 8 font, enlarged by a whole factor, in the
// background colour. Shift, the voice's key and the scanning key show cyan
// while they are on, besides the filled square of their label, and the key
// held down magenta; the letters show their capitals while Shift is on. The
// gaps between keys keep whatever was painted under them (the background
// colour).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/font.hpp"
#include "view/key_panel.hpp"
#include "view/view_layout.hpp"

namespace pelixar {

struct PanelLook {
    int background = 1;  // the surface's background colour
    bool shifted = false;
    bool voice = false;          // the voice is on
    bool scanning = false;       // one-switch scanning is on
    std::optional<int> pressed;  // the key held down, by index in panel_keys()
};

// What the labels depend on, for the keys of layout shown with look: the
// panel's own key is on where the whole panel is shown.
PanelState panel_state(const ViewLayout& layout, const PanelLook& look);

// The label of key `index` as drawn (UTF-8).
std::string_view panel_label(int index, const PanelState& state);

// The glyphs a label is drawn with, one for each of its characters: those of
// the lesson's font, and for the squares of the switching keys squares as
// high as a letter, filled (U+25A0) or empty (U+25A1).
std::vector<Glyph> label_glyphs(std::string_view utf8);

// The whole factor a label of `characters` characters is enlarged by on a key
// of that size: its glyphs at most half the key's height, the label inside
// its width; at least 1.
int label_scale(ShownRect key, std::size_t characters);

// Where a line of glyphs is drawn: its top left corner in output pixels and
// the whole factor the 8 x 8 glyphs are enlarged by.
struct TextPlace {
    int left = 0;
    int top = 0;
    int scale = 1;
};

// Paints glyphs in a line at place, in colour, over the part of the image of
// box (box.width x box.height ARGB8888 pixels at out) that lies inside clip.
void paint_glyphs(ShownRect box, std::uint32_t* out, ShownRect clip, const std::vector<Glyph>& glyphs,
                  TextPlace place, std::uint32_t colour);

// Fills rectangle r with colour, over the part of the image of box that lies inside clip.
void fill_clipped(ShownRect clip, std::uint32_t* out, ShownRect box, ShownRect r, std::uint32_t colour);

// Paints the keys of layout over the output pixels of box, an image of
// box.width x box.height ARGB8888 pixels at out (as paint_output writes). A
// label never reaches outside its key. Scanning's answer cells show the
// labels of answers (answer_label); a cell with none is not drawn.
void paint_panel(const ViewLayout& layout, const PanelLook& look, ShownRect box, std::uint32_t* out,
                 std::span<const std::string> answers = {});

}  // namespace pelixar

// The key panel as the window draws it: each key a white face with its label
// in the lesson's own 8 x 8 font, enlarged by a whole factor, in the
// background colour. Shift shows cyan while it is on, and the key held down
// magenta; the letters show their capitals while Shift is on. The gaps between
// keys keep whatever was painted under them (the background colour).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/key_panel.hpp"
#include "frontend/view_layout.hpp"

namespace pelixar {

struct PanelLook {
    int background = 1;  // the surface's background colour
    bool shifted = false;
    std::optional<int> pressed;  // the key held down, by index in panel_keys()
};

// The label of key `index` in code page 437, as drawn.
std::string panel_label(int index, bool shifted);

// The whole factor a label of `characters` characters is enlarged by on a key
// of that size: its glyphs at most half the key's height, the label inside
// its width; at least 1.
int label_scale(ShownRect key, std::size_t characters);

// Paints the keys of layout over the output pixels of box, an image of
// box.width x box.height ARGB8888 pixels at out (as paint_output writes).
void paint_panel(const ViewLayout& layout, const PanelLook& look, ShownRect box, std::uint32_t* out);

}  // namespace pelixar

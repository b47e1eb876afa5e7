// The colours of a worksheet: the surface's four colour numbers as they print
// on white paper. Colour 0, the blue background on the screen, is the paper
// itself, so a page takes little ink; colour 3, the white of the text, is
// black. Cyan and magenta keep their hues but darker, since the screen's light
// tints (#55FFFF, #FF55FF) all but vanish on paper: each stands out from the
// paper at least as much as WCAG asks of lines and shapes, and from each other.
#pragma once

#include <array>

#include "screen/palette.hpp"

namespace pelixar {

constexpr std::array<Rgb, 4> printing_palette()
{
    return {{
        {0xFF, 0xFF, 0xFF},  // paper
        {0x00, 0x84, 0xB8},  // cyan ink
        {0xC0, 0x00, 0x8A},  // magenta ink
        {0x00, 0x00, 0x00},  // black
    }};
}

}  // namespace pelixar

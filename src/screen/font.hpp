// The 8 x 8 glyphs of all 256 code page 437 characters. Row 0 is the top row of
// a glyph; in each row byte the most significant bit is the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pelixar {

using Glyph = std::array<std::uint8_t, 8>;

extern const std::array<Glyph, 256> font_glyphs;

}  // namespace pelixar

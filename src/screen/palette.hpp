// The colours the pupil sees: colour 0 is the background colour chosen with
// set_background_colour (one of the 16 standard colours), colours 1 to 3 are
// cyan, magenta and white.
#pragma once

#include <array>
#include <cstdint>

namespace pelixar {

using Rgb = std::array<std::uint8_t, 3>;

// The surface's four colour numbers.
namespace colour {
inline constexpr int background = 0;
inline constexpr int cyan = 1;
inline constexpr int magenta = 2;
inline constexpr int white = 3;
}  // namespace colour

inline constexpr std::array<Rgb, 16> standard_colours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

inline constexpr Rgb cyan = {0x55, 0xFF, 0xFF};
inline constexpr Rgb magenta = {0xFF, 0x55, 0xFF};
inline constexpr Rgb white = {0xFF, 0xFF, 0xFF};

// The four colours of the surface with background colour `background`.
constexpr std::array<Rgb, 4> surface_palette(int background)
{
    return {standard_colours[static_cast<std::size_t>(background & 15)], cyan, magenta, white};
}

}  // namespace pelixar

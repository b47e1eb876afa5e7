// The surface as a PNG image in the colours the pupil sees, each pixel drawn
// as a square of scale x scale. Both writers throw std::bad_alloc when memory
// runs out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelixar {

class Surface;

// The PNG file's bytes.
std::string surface_png(const Surface& screen, int scale);

// A truecolour PNG of width x height pixels from their red, green and blue
// bytes, row by row from the top left.
std::string rgb_png(int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace pelixar

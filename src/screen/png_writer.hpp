// The surface as a PNG image in the colours the pupil sees, each pixel drawn
// as a square of scale x scale.
#pragma once

#include <string>

namespace pelixar {

class Surface;

// The PNG file's bytes.
std::string surface_png(const Surface& screen, int scale);

}  // namespace pelixar

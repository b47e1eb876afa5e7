// The marks the window draws over its key panel for the keyboard and for
// scanning: a dark ring inside the edge of the focused key, of the highlighted
// key, and of every key of the highlighted row, so that a pupil who cannot
// point sees where a press goes. The ring is thick enough to see at a glance
// and stays clear of the label in the middle of the key.
#pragma once

#include <cstdint>
#include <vector>

#include "view/input_model.hpp"
#include "view/view_layout.hpp"

namespace pelixar {

inline constexpr std::uint32_t ring_colour = 0xFF000000;

// The keys of the model's layout that show a ring now.
std::vector<ShownRect> ringed_keys(const InputModel& input);

// The ring's thickness on a key of that size.
int ring_width(ShownRect key);

// Paints the rings of keys over the output pixels of box, an image of
// box.width x box.height ARGB8888 pixels at out (as paint_panel writes).
void paint_rings(const std::vector<ShownRect>& keys, ShownRect box, std::uint32_t* out);

}  // namespace pelixar

// The drawings of the angles exercise that tests and benchmarks use too.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

// The opening board: grid, frame, the cuts with cut 5 one pixel to the right,
// the upper half of cut 1 again in cyan and the bar above the centre.
void draw_angles_board(Lesson& lesson);

// One ray for every whole degree from first to last (first <= last) out of
// the vertex (x, y), in colour.
void draw_angle_fan(Lesson& lesson, int x, int y, int first, int last, int colour);

}  // namespace pelixar

// The step that closes each figure of exercise 6, shared by its two stages:
// in the coloured-figure stage (composed_stage at 1) the legend, the next
// figure_number and its name question; in the naming stage before it only the
// "invio" pause, which reads a number and takes no command words.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

void finish_figure_step(Lesson& lesson);

// The board of one step (1 to 12) before its fill: the white square with its
// pieces and the step's extra lines, some erasing cut lines.
void draw_figure_step_board(Lesson& lesson, int step);

}  // namespace pelixar

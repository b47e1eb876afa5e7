// The six exercises of the menu and the coloured-figure stage. Each starts on a
// cleared screen and returns the entry of the start-up tail at which the run
// continues.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

Entry run_figure_names(Lesson& lesson);
Entry areas_exercise(Lesson& lesson);
Entry bases_exercise(Lesson& lesson);
Entry fractions_exercise(Lesson& lesson);
Entry run_angles(Lesson& lesson);
Entry run_all_figures(Lesson& lesson);
Entry run_coloured_figures(Lesson& lesson);

}  // namespace pelixar

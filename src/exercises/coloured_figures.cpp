#include "exercises/exercises.hpp"

namespace pelixar {

// Not built yet: the choice leads back to the menu on a cleared screen.
Entry run_coloured_figures(Lesson& /*lesson*/)
{
    return Entry::run_main_menu;
}

}  // namespace pelixar

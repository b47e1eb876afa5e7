#include "exercises/exercises.hpp"

namespace pelixar {

// Not built yet: the choice leads back to the menu on a cleared screen.
Entry run_all_figures(Lesson& /*lesson*/)
{
    return Entry::run_main_menu;
}

}  // namespace pelixar

// The main menu: the six exercises, the demo question and the dispatch.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

// clear_screen, the menu, the demo question, clear_screen and the chosen
// exercise; returns the entry the exercise continues at.
Entry run_main_menu(Lesson& lesson);

// Writes the menu and reads menu_choice until it is neither 0 nor above 6.
void ask_menu_choice(Lesson& lesson);

// demo_mode becomes 1 for exactly "s" or "S", 0 for anything else.
void ask_demo_mode(Lesson& lesson);

// Starts the exercise menu_choice selects.
Entry dispatch_exercise(Lesson& lesson);

}  // namespace pelixar

// Program start, the title screen and the start-up tail. Each entry of the
// tail runs the tail's steps from its own step to the end, the last of which is
// the main menu and the exercise chosen there; the exercise names the entry
// at which the run continues, so the run is a loop over entries.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

// The title screen and its Enter wait.
void show_title_screen(Lesson& lesson);

// The tail from one entry to the end of the exercise chosen at the menu;
// returns the entry the exercise continues at.
Entry run_start_up_tail(Lesson& lesson, Entry entry);

// The whole program: the title screen, then the tail entry after entry. Returns
// only by throwing ProgramEnd (or KeysSpent from a scripted keyboard). It
// catches the lesson's restarts, and the web page's build lets only the
// functions it names by their symbols catch exceptions: its symbol is the C
// name run_program, whatever its C++ signature.
extern "C" [[noreturn]] void run_program(Lesson& lesson);

}  // namespace pelixar

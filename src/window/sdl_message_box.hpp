// A message for a teacher who started the tutor from the desktop's menu, where
// no terminal shows what the program writes on standard error.
#pragma once

#include <string_view>

namespace pelixar {

// Shows text in a message box titled "Pelixar" and waits until it is closed,
// when standard error is not a terminal (where it is, the line written there
// is seen already) and X11 or Wayland names a display to show the box on.
// Where no box can be shown it does nothing.
void tell_teacher(std::string_view text);

}  // namespace pelixar

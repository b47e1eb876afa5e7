// The keys of one whole run in which the pupil answers every question of every
// exercise right at the first try: from the title screen through menu items 1
// to 6, in order, with demo mode off, ending at the menu prompt after item 6.
// Code page 437 bytes; "\n" is Enter.
#pragma once

#include <string>

namespace pelixar::bench {

std::string all_right_keys();

}  // namespace pelixar::bench

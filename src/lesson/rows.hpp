// The text rows and Enter waits that many screens share. Below the board, the
// exercises ask on the question row and keep the help row for the reminder of
// the two command words.
#pragma once

#include "screen/surface.hpp"

namespace pelixar {

// Where most answers are typed and most Enter waits stand.
inline constexpr int question_row = 22;
// "* =inizio  - =uscita", from column 1.
inline constexpr int help_row = 23;

// The Enter wait that shares the help row, after an answer shown in demo mode
// among others; clearing it erases the help line too.
inline constexpr TextCursor wait_beside_help{help_row, 25};
// The Enter wait between the drawing steps of a board.
inline constexpr TextCursor wait_between_steps{question_row, 5};
// The start of the question row, where most Enter prompts are written.
inline constexpr TextCursor question_start{question_row, 1};

}  // namespace pelixar

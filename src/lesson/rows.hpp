// The text rows, cells and Enter waits that many screens share, named once:
// the exercises and the shared prompts write them, and the voice reads them
// (an answer standing there is said even when it is a single character).
// Below the board, the exercises ask on the answer row and the question row
// and keep the help row for the reminder of the two command words; a wrong
// answer is echoed above them and the right one shown in a panel at the right.
#pragma once

#include "screen/surface.hpp"

namespace pelixar {

// The score line: "ERRORI n" from column 1 and "PUNTI n" from column 20.
inline constexpr int score_row = 1;
inline constexpr TextCursor errors_at{score_row, 1};
inline constexpr TextCursor points_at{score_row, 20};

// Where most exercises ask and read their answer, a wrong text is echoed and
// the right answer's Enter wait stands.
inline constexpr int answer_row = 21;
// Where the figure names are asked and most Enter waits stand.
inline constexpr int question_row = 22;
// "* =inizio  - =uscita", from column 1.
inline constexpr int help_row = 23;

// The two rows where answers are typed and shown.
constexpr bool is_answer_row(int row)
{
    return row == answer_row || row == question_row;
}

// "HAI SCRITTO" with a wrong number, from column 1.
inline constexpr int wrong_number_row = 20;

// The right-answer panel, from its column: "giusto è" on its top row, then the
// expected number on the row below, or the expected text on the row below
// that; it is cleared down to the question row over its width, which leaves
// the last column of each row as it was.
inline constexpr int right_answer_column = 28;
inline constexpr int right_answer_width = 12;
inline constexpr int right_answer_top_row = 18;
inline constexpr int right_number_row = 19;
inline constexpr int right_text_row = 20;
inline constexpr int right_answer_bottom_row = question_row;

constexpr bool in_right_answer_panel(int row, int column)
{
    return row >= right_answer_top_row && row <= right_answer_bottom_row && column >= right_answer_column;
}

// The start of the answer row, where most questions are written.
inline constexpr TextCursor answer_start{answer_row, 1};
// The Enter wait that shares the help row, after an answer shown in demo mode
// among others; clearing it erases the help line too.
inline constexpr TextCursor wait_beside_help{help_row, 25};
// The Enter wait between the drawing steps of a board.
inline constexpr TextCursor wait_between_steps{question_row, 5};
// The start of the question row, where most Enter prompts are written.
inline constexpr TextCursor question_start{question_row, 1};

}  // namespace pelixar

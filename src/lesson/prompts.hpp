// The exchanges every exercise shares: the help line, the command words, the
// Enter waits, the score line, the wrong-answer report with its right-answer
// panel, and the figure-name question. The order of the counting steps around
// each Enter wait is fixed, so a command word typed at such a wait leaves the
// first step done and the second undone.
#pragma once

#include "lesson/lesson.hpp"

namespace pelixar {

// "* =inizio  - =uscita" at row 23, column 1.
void show_help_line(Lesson& lesson);

// Looks at answer right after a line was read: "*" restarts the lesson (throws
// RestartLesson), "-" ends the program, "p" and "no" switch demo mode on and off.
void handle_command_word(Lesson& lesson);

// 40 blanks over one row.
void clear_text_line(Lesson& lesson, int row);

// The help line, then "INVIO " at (row, column), a command word check and the
// row cleared.
void wait_for_enter(Lesson& lesson, int row, int column);

// 100 points more, and "PUNTI " redrawn.
void award_points(Lesson& lesson);

// Reports answer as wrong, counts it, redraws the score line and shows the
// right answer. The caller sets answer_is_text, and expected_value or
// expected_text (and answer_value for a number) first.
void report_wrong_answer(Lesson& lesson);

// The "giusto è" panel with the expected value or text, an Enter wait, and the
// panel cleared.
void show_right_answer(Lesson& lesson);

// figure_number in print form at (label_row, label_column).
void label_figure(Lesson& lesson);

// "LA FIGURA n E' UN ? " until one of accepted_answers is typed, or the answer
// shown in demo mode.
void ask_figure_name(Lesson& lesson);

// The two awards around an Enter wait that close a right figure name.
void confirm_right_answer(Lesson& lesson);

}  // namespace pelixar

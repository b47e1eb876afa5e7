// The exchanges every exercise shares: the help line, the command words, the
// reads at a text cell, the Enter waits, the score line, the wrong-answer
// report with its right-answer panel, the figure-name question and the numeric
// question. The order of the counting steps around
// each Enter wait is fixed, so a command word typed at such a wait leaves the
// first step done and the second undone.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "lesson/lesson.hpp"
#include "screen/surface.hpp"

namespace pelixar {

// The reminder of the two command words that stop an exercise.
inline constexpr std::string_view help_line_text = "* =inizio  - =uscita";

// The words around the echo of a wrong answer, "HAI SCRITTO x GUARDA MEGLIO".
inline constexpr std::string_view wrong_answer_opening = "HAI SCRITTO ";
inline constexpr std::string_view wrong_answer_closing = " GUARDA MEGLIO";

// The top row of the right-answer panel, "giusto è" in code page 437.
inline constexpr std::string_view right_answer_opening = "giusto \x8A";

// help_line_text at column 1 of the help row.
void show_help_line(Lesson& lesson);

// Looks at answer right after a line was read: "*" restarts the lesson (throws
// RestartLesson), "-" ends the program, "p" and "no" switch demo mode on and off.
void handle_command_word(Lesson& lesson);

// 40 blanks over one row.
void clear_text_line(Lesson& lesson, int row);

// The prompt at the cell, a line read into answer, then the command word check.
void read_at(Lesson& lesson, TextCursor at, std::string_view prompt, const LineOffer& offer = {});

// read_at with the Enter prompt "INVIO "; nothing is cleared.
void read_enter_prompt(Lesson& lesson, TextCursor at);

// The prompt at the cell and a line read into answer; its number value goes to
// value before the command word check, so it stands even when "*" or "-"
// leaves.
void read_number_answer(Lesson& lesson, TextCursor at, std::string_view prompt, float& value,
                        const LineOffer& offer = {});

// The help line, then the Enter prompt at the cell and the cell's row cleared.
void wait_for_enter(Lesson& lesson, TextCursor at);

// 100 points more, and "PUNTI " redrawn; out of demo mode the keyboard is
// told "giusto, cento punti".
void award_points(Lesson& lesson);

// A right answer that earns nothing: out of demo mode the keyboard is told
// "giusto".
void acknowledge_right_answer(Lesson& lesson);

// Tells the keyboard how the right answer about to be shown (expected_text)
// is taken, from the texts that count at the question, and whether the line
// typed (answer) differs from it by its capitals alone.
void tell_right_answer_forms(Lesson& lesson, std::initializer_list<std::string_view> taken);

// Reports answer as wrong, counts it, redraws the score line and shows the
// right answer. The caller sets answer_is_text, and expected_value or
// expected_text (and answer_value for a number) first.
void report_wrong_answer(Lesson& lesson);

// report_wrong_answer for a number: answer_is_text set to 0 first.
void report_wrong_number(Lesson& lesson);

// The "giusto è" panel with the expected value or text, an Enter wait, and the
// panel cleared.
void show_right_answer(Lesson& lesson);

// figure_number in print form at (label_row, label_column).
void label_figure(Lesson& lesson);

// "LA FIGURA n E' UN ? " until one of accepted_answers is typed, or the answer
// shown in demo mode; names are the names the screen lists, if it does. The
// keyboard is told the figure's place (code page 437 words, Keyboard::announce)
// each time the question is written.
void ask_figure_name(Lesson& lesson, const LineOffer& names = {}, std::string_view place = {});

// The two awards around an Enter wait that close a right figure name.
void confirm_right_answer(Lesson& lesson);

// An answer shown in demo mode at the start of the cleared question row, then
// the Enter wait beside the help line and the question row cleared again.
void show_demo_answer(Lesson& lesson, std::string_view text);

// Which lines a numeric question reads again without a word: only an empty
// line (so "0" or a word is a wrong answer), or every line whose number value
// is 0 (an empty line, "0" and a text without a leading number).
enum class Retry { on_empty_line, on_zero };

// How a numeric question ended: answered right, or its answer shown in demo
// mode with nothing judged.
enum class Answered { right, shown };

// A question whose answer is one number, with what differs from one to the
// next, in the order of its steps.
struct NumericQuestion {
    std::function<void()> write;  // the question, written again after every wrong answer
    TextCursor answer_at;
    std::string_view prompt;
    Retry retry;
    std::function<void()> show_answer;  // in demo mode, instead of judging
    float expected;
    // Where the question's piece lies, in words for the keyboard
    // (Keyboard::announce) each time the question is written; empty for none.
    std::string_view place = {};
};

// Writes the question, then shows the help line and reads at answer_at until
// the retry rule lets a line through; in demo mode it shows the answer at once.
// A right number scores 100 points and clears the question row; a wrong one is
// reported with expected_value set to expected, the question row is cleared and
// the question asked again.
Answered ask_number(Lesson& lesson, const NumericQuestion& question);

}  // namespace pelixar

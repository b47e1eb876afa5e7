// Menu item 4, fractions: six pieces labelled with their fraction of the board
// square, whose numerator and denominator the pupil names; then the fractions
// 1/2 to 1/64 of 64, first with the division written out and then as a list;
// then the six pieces again with the denominator hidden, typed on the board.
// Each question repeats until it is right; the exercise ends at the main menu.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/numbers.hpp"

namespace pelixar {
namespace {

// The fractions are fixed values of the exercise, not computed from the board.
struct FractionEntry {
    int label_row;
    int label_column;
    int piece;
    float numerator;
    float denominator;
};

// The small triangle in the middle (piece 7) is not used.
constexpr std::array<FractionEntry, 6> fraction_entries = {{
    {10, 3, 1, 1, 4},
    {18, 4, 2, 1, 16},
    {15, 8, 3, 1, 8},
    {7, 16, 4, 1, 8},
    {5, 8, 5, 1, 4},
    {18, 14, 6, 1, 8},
}};

void set_entry(Lesson& lesson, const FractionEntry& entry)
{
    lesson.state.label_row = static_cast<float>(entry.label_row);
    lesson.state.label_column = static_cast<float>(entry.label_column);
}

void write_label(Lesson& lesson, const FractionEntry& entry)
{
    lesson.screen.move_cursor(lesson.state.label_row, lesson.state.label_column);
    lesson.screen.print_number(entry.numerator, Ending::stay);
    lesson.screen.print_text("/", Ending::stay);
    lesson.screen.print_number(entry.denominator, Ending::new_line);
}

// The slash is followed by blanks that cover the denominator and what was typed.
void write_hidden_label(Lesson& lesson, const FractionEntry& entry)
{
    lesson.screen.move_cursor(lesson.state.label_row, lesson.state.label_column);
    lesson.screen.print_number(entry.numerator, Ending::stay);
    lesson.screen.print_text("/    ", Ending::new_line);
}

// A stage A question about one part of the fraction, asked on the answer row.
void ask_fraction_part(Lesson& lesson, const char* part, std::string_view prompt, Retry retry, float value,
                       std::string_view place)
{
    ask_number(lesson, {
                           .write =
                               [&] {
                                   print_at(lesson, answer_row, 1, part, Ending::stay);
                                   lesson.screen.print_text(" DELLA FRAZIONE ", Ending::new_line);
                               },
                           .answer_at = question_start,
                           .prompt = prompt,
                           .retry = retry,
                           .show_answer = [&] { show_demo_answer(lesson, print_form(value)); },
                           .expected = value,
                           .place = place,
                       });
}

// Stage A for one entry: the numerator, then the denominator. Only an empty
// line is read again silently at the numerator ("0" or a word is a wrong
// numerator); at the denominator every line whose number is 0 is.
void ask_fraction(Lesson& lesson, const FractionEntry& entry)
{
    // The state shows the numerator as the expected value from here on.
    lesson.state.expected_value = entry.numerator;
    clear_text_line(lesson, answer_row);
    write_label(lesson, entry);
    // The board shows the pieces' fractions, not their numbers.
    const std::string place = piece_place(piece_numbered(entry.piece), false);
    ask_fraction_part(lesson, "NUMERATORE", "NUMERO  ?   ", Retry::on_empty_line, entry.numerator, place);
    clear_text_line(lesson, answer_row);
    write_label(lesson, entry);
    ask_fraction_part(lesson, "DENOMINATORE", "NUMERO ?  ", Retry::on_zero, entry.denominator, place);
}

// n = 2 to the power k - 1, on single-precision numbers as the exercise computes it.
float part_count(int k)
{
    return std::pow(2.0F, static_cast<float>(k - 1));
}

// " 1 / n DI 64=" from column 22 of a row.
void write_fraction_of_64(Lesson& lesson, int row, float n, Ending ending)
{
    print_number_at(lesson, row, 22, 1, Ending::stay);
    lesson.screen.print_text("/", Ending::stay);
    lesson.screen.print_number(n, Ending::stay);
    lesson.screen.print_text("DI 64=", ending);
}

// " 64 : n " from column 23 of row 8.
void write_division(Lesson& lesson, float n, Ending ending)
{
    print_number_at(lesson, 8, 23, lesson.state.board_cells * lesson.state.board_cells, Ending::stay);
    lesson.screen.print_text(":", Ending::stay);
    lesson.screen.print_number(n, ending);
}

// One fraction with its division written out; a right answer gives no points.
void ask_divided(Lesson& lesson, float n)
{
    LessonState& state = lesson.state;
    // The dividend is the constant 64; only the division row shows board_cells squared.
    const float expected = 64 / n;
    write_fraction_of_64(lesson, 6, n, Ending::new_line);
    write_division(lesson, n, Ending::new_line);
    for (;;) {
        // The blanks erase the previous answer.
        print_at(lesson, 8, 34, "    ");
        show_help_line(lesson);
        read_number_answer(lesson, {8, 34}, "= ", state.answer_value);
        state.expected_value = expected;
        if (state.demo_mode == 1) {
            write_division(lesson, n, Ending::stay);
            lesson.screen.print_text(" =", Ending::stay);
            lesson.screen.print_number(expected, Ending::new_line);
            wait_for_enter(lesson, wait_beside_help);
            write_fraction_of_64(lesson, 6, n, Ending::stay);
            lesson.screen.print_number(expected, Ending::new_line);
            wait_for_enter(lesson, wait_beside_help);
            break;
        }
        if (state.answer_value == expected) {
            acknowledge_right_answer(lesson);
            break;
        }
        report_wrong_number(lesson);
    }
    for (const int row : {6, 7, 8}) {
        print_at(lesson, row, 23, repeat_char(17, ' '));
    }
}

// One line of the list on row r; it stays on the screen, with no Enter wait.
void ask_listed(Lesson& lesson, int row, float n)
{
    LessonState& state = lesson.state;
    const float expected = 64 / n;
    write_fraction_of_64(lesson, row, n, Ending::new_line);
    for (;;) {
        print_at(lesson, row, 37, "    ");
        show_help_line(lesson);
        read_number_answer(lesson, {row, 37}, "", state.answer_value);
        state.expected_value = expected;
        if (state.demo_mode == 1) {
            break;
        }
        if (state.answer_value == expected) {
            acknowledge_right_answer(lesson);
            break;
        }
        report_wrong_number(lesson);
    }
    write_fraction_of_64(lesson, row, n, Ending::stay);
    lesson.screen.print_number(expected, Ending::new_line);
}

// Stage B: every answer but the expected number, an empty line included, is wrong.
void fractions_of_64(Lesson& lesson)
{
    show_board(lesson);
    for (int k = 2; k <= 7; ++k) {
        ask_divided(lesson, part_count(k));
    }
    show_board(lesson);
    for (int k = 2; k <= 7; ++k) {
        ask_listed(lesson, 2 * k + 3, part_count(k));
    }
    read_enter_prompt(lesson, question_start);
}

// Stage C for one entry: the pupil types the hidden denominator on the board,
// two columns after the slash; every line whose number is 0 is read again
// silently. An Enter wait with no help line written first ends the entry.
void ask_denominator(Lesson& lesson, const FractionEntry& entry)
{
    const std::string place = piece_place(piece_numbered(entry.piece), false);
    clear_text_line(lesson, answer_row);
    ask_number(lesson, {
                           .write =
                               [&] {
                                   write_hidden_label(lesson, entry);
                                   print_at(lesson, answer_row, 1, "DENOMINATORE", Ending::stay);
                                   lesson.screen.print_text(" DELLA FRAZIONE", Ending::new_line);
                               },
                           .answer_at = {entry.label_row, entry.label_column + 4},
                           .prompt = " ",
                           .retry = Retry::on_zero,
                           .show_answer =
                               [&] {
                                   write_label(lesson, entry);
                                   wait_for_enter(lesson, wait_beside_help);
                                   clear_text_line(lesson, question_row);
                               },
                           .expected = entry.denominator,
                           .place = place,
                       });
    read_enter_prompt(lesson, question_start);
}

}  // namespace

Entry fractions_exercise(Lesson& lesson)
{
    for (const FractionEntry& entry : fraction_entries) {
        show_board(lesson);
        set_entry(lesson, entry);
        ask_fraction(lesson, entry);
    }
    fractions_of_64(lesson);
    for (const FractionEntry& entry : fraction_entries) {
        show_board(lesson);
        set_entry(lesson, entry);
        ask_denominator(lesson, entry);
    }
    read_at(lesson, question_start, "invio", enter_wait_offer());
    return Entry::run_main_menu;
}

}  // namespace pelixar

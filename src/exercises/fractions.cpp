// Menu item 4, fractions: six pieces labelled with their fraction of the board
// square, whose numerator and denominator the pupil names; then the fractions
// 1/2 to 1/64 of 64, first with the division written out and then as a list;
// then the six pieces again with the denominator hidden, typed on the board.
// Each question repeats until it is right; the exercise ends at the main menu.
#include <array>
#include <cmath>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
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

void read_value(Lesson& lesson, const char* prompt)
{
    read_answer(lesson, prompt);
    lesson.state.answer_value = number_value(lesson.state.answer);
    handle_command_word(lesson);
}

void read_at_question_row(Lesson& lesson, const char* prompt)
{
    show_help_line(lesson);
    lesson.screen.move_cursor(22, 1);
    read_value(lesson, prompt);
}

void show_demo_number(Lesson& lesson, float value)
{
    clear_text_line(lesson, 22);
    print_number_at(lesson, 22, 1, value);
    wait_for_enter(lesson, 23, 25);
    clear_text_line(lesson, 22);
}

void report_wrong_number(Lesson& lesson)
{
    lesson.state.answer_is_text = 0;
    report_wrong_answer(lesson);
}

// Only an empty line is read again silently: "0" or a word is a wrong numerator.
void ask_fraction_numerator(Lesson& lesson, const FractionEntry& entry)
{
    LessonState& state = lesson.state;
    for (;;) {
        print_at(lesson, 21, 1, "NUMERATORE", Ending::stay);
        lesson.screen.print_text(" DELLA FRAZIONE ", Ending::new_line);
        do {
            read_at_question_row(lesson, "NUMERO  ?   ");
            if (state.demo_mode == 1) {
                show_demo_number(lesson, entry.numerator);
                return;
            }
        } while (state.answer.empty());
        if (state.answer_value == entry.numerator) {
            award_points(lesson);
            clear_text_line(lesson, 22);
            return;
        }
        report_wrong_number(lesson);
        clear_text_line(lesson, 22);
    }
}

// Every line whose number is 0 is read again silently.
void ask_fraction_denominator(Lesson& lesson, const FractionEntry& entry)
{
    LessonState& state = lesson.state;
    for (;;) {
        print_at(lesson, 21, 1, "DENOMINATORE", Ending::stay);
        lesson.screen.print_text(" DELLA FRAZIONE ", Ending::new_line);
        do {
            read_at_question_row(lesson, "NUMERO ?  ");
            if (state.demo_mode == 1) {
                show_demo_number(lesson, entry.denominator);
                return;
            }
        } while (state.answer_value == 0);
        if (state.answer_value == entry.denominator) {
            award_points(lesson);
            clear_text_line(lesson, 22);
            return;
        }
        state.expected_value = entry.denominator;
        report_wrong_number(lesson);
        clear_text_line(lesson, 22);
    }
}

// Stage A for one entry: the numerator, then the denominator.
void ask_fraction(Lesson& lesson, const FractionEntry& entry)
{
    lesson.state.expected_value = entry.numerator;
    clear_text_line(lesson, 21);
    write_label(lesson, entry);
    ask_fraction_numerator(lesson, entry);
    clear_text_line(lesson, 21);
    write_label(lesson, entry);
    ask_fraction_denominator(lesson, entry);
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
        lesson.screen.move_cursor(8, 34);
        read_value(lesson, "= ");
        state.expected_value = expected;
        if (state.demo_mode == 1) {
            write_division(lesson, n, Ending::stay);
            lesson.screen.print_text(" =", Ending::stay);
            lesson.screen.print_number(expected, Ending::new_line);
            wait_for_enter(lesson, 23, 25);
            write_fraction_of_64(lesson, 6, n, Ending::stay);
            lesson.screen.print_number(expected, Ending::new_line);
            wait_for_enter(lesson, 23, 25);
            break;
        }
        if (state.answer_value == expected) {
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
        lesson.screen.move_cursor(row, 37);
        read_value(lesson, "");
        state.expected_value = expected;
        if (state.demo_mode == 1 || state.answer_value == expected) {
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
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
}

// The end of a stage C entry: an Enter wait with no help line written first.
void close_entry(Lesson& lesson)
{
    clear_text_line(lesson, 22);
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
}

// Stage C for one entry: the pupil types the hidden denominator on the board,
// two columns after the slash; every line whose number is 0 is read again
// silently.
void ask_denominator(Lesson& lesson, const FractionEntry& entry)
{
    LessonState& state = lesson.state;
    clear_text_line(lesson, 21);
    for (;;) {
        write_hidden_label(lesson, entry);
        print_at(lesson, 21, 1, "DENOMINATORE", Ending::stay);
        lesson.screen.print_text(" DELLA FRAZIONE", Ending::new_line);
        do {
            show_help_line(lesson);
            lesson.screen.move_cursor(state.label_row, state.label_column + 4);
            read_value(lesson, " ");
            if (state.demo_mode == 1) {
                write_label(lesson, entry);
                wait_for_enter(lesson, 23, 25);
                close_entry(lesson);
                return;
            }
        } while (state.answer_value == 0);
        if (state.answer_value == entry.denominator) {
            award_points(lesson);
            close_entry(lesson);
            return;
        }
        state.expected_value = entry.denominator;
        report_wrong_number(lesson);
        clear_text_line(lesson, 22);
    }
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
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "invio");
    handle_command_word(lesson);
    return Entry::run_main_menu;
}

}  // namespace pelixar

#include "lesson/prompts.hpp"

#include <algorithm>
#include <string>

#include "screen/numbers.hpp"

namespace pelixar {

void show_help_line(Lesson& lesson)
{
    print_at(lesson, 23, 1, "* =inizio  - =uscita");
}

void handle_command_word(Lesson& lesson)
{
    const std::string& answer = lesson.state.answer;
    if (answer == "*") {
        throw RestartLesson{};
    }
    if (answer == "-") {
        end_program(lesson);
    }
    if (answer == "p") {
        lesson.state.demo_mode = 1;
    }
    if (answer == "no") {
        lesson.state.demo_mode = 0;
    }
}

void clear_text_line(Lesson& lesson, int row)
{
    print_at(lesson, row, 1, repeat_char(40, ' '));
}

void wait_for_enter(Lesson& lesson, int row, int column)
{
    show_help_line(lesson);
    lesson.screen.move_cursor(row, column);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
    clear_text_line(lesson, row);
}

namespace {

void show_points(Lesson& lesson)
{
    print_at(lesson, 1, 20, "PUNTI ", Ending::stay);
    lesson.screen.print_number(lesson.state.points, Ending::new_line);
}

}  // namespace

void award_points(Lesson& lesson)
{
    lesson.state.points += 100;
    show_points(lesson);
}

void report_wrong_answer(Lesson& lesson)
{
    LessonState& state = lesson.state;
    for (const int row : {20, 21, 22}) {
        clear_text_line(lesson, row);
    }
    if (state.answer_is_text == 1) {
        print_at(lesson, 21, 1, "HAI SCRITTO ", Ending::stay);
        lesson.screen.print_text(state.answer, Ending::stay);
    } else {
        print_at(lesson, 20, 1, "HAI SCRITTO ", Ending::stay);
        lesson.screen.print_number(state.answer_value, Ending::stay);
    }
    lesson.screen.print_text(" GUARDA MEGLIO", Ending::new_line);
    state.errors += 1;
    clear_text_line(lesson, 22);
    show_help_line(lesson);
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
    // Only the prompt and the first six typed characters are erased.
    print_at(lesson, 22, 1, repeat_char(12, ' '));
    state.points -= 100;
    show_points(lesson);
    print_at(lesson, 1, 1, "ERRORI ", Ending::stay);
    lesson.screen.print_number(state.errors, Ending::new_line);
    clear_text_line(lesson, 20);
    show_right_answer(lesson);
}

void show_right_answer(Lesson& lesson)
{
    const LessonState& state = lesson.state;
    print_at(lesson, 18, 28, std::string("giusto ") + e_grave);
    int last_row = 0;
    if (state.answer_is_text == 0) {
        print_number_at(lesson, 19, 28, state.expected_value);
        lesson.screen.move_cursor(21, 1);
        read_answer(lesson, repeat_char(34, ' ') + "INVIO");
        last_row = 21;
    } else {
        print_at(lesson, 20, 28, state.expected_text);
        lesson.screen.move_cursor(21, 1);
        read_answer(lesson, repeat_char(31, ' ') + "INVIO");
        last_row = 22;
    }
    handle_command_word(lesson);
    for (int row = 18; row <= last_row; ++row) {
        print_at(lesson, row, 28, repeat_char(12, ' '));
    }
}

void label_figure(Lesson& lesson)
{
    lesson.screen.move_cursor(lesson.state.label_row, lesson.state.label_column);
    lesson.screen.print_number(lesson.state.figure_number, Ending::new_line);
}

void ask_figure_name(Lesson& lesson)
{
    LessonState& state = lesson.state;
    for (;;) {
        clear_text_line(lesson, 21);
        print_at(lesson, 22, 1, "LA FIGURA ", Ending::stay);
        lesson.screen.print_number(state.figure_number, Ending::stay);
        lesson.screen.print_text(" E' UN ? ", Ending::new_line);
        state.demo_text =
            "LA FIGURA " + number_text(state.figure_number) + " E' UN  " + state.accepted_answers[0];
        do {
            show_help_line(lesson);
            lesson.screen.move_cursor(22, 25);
            read_answer(lesson, " ");
            handle_command_word(lesson);
            if (state.demo_mode == 1) {
                print_at(lesson, 21, 1, state.demo_text);
                wait_for_enter(lesson, 23, 25);
                return;
            }
        } while (state.answer.empty());
        const auto& accepted = state.accepted_answers;
        if (std::find(accepted.begin(), accepted.end(), state.answer) != accepted.end()) {
            confirm_right_answer(lesson);
            return;
        }
        state.answer_is_text = 1;
        state.expected_text = accepted[0];
        report_wrong_answer(lesson);
        clear_text_line(lesson, 22);
    }
}

void confirm_right_answer(Lesson& lesson)
{
    award_points(lesson);
    clear_text_line(lesson, 22);
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
    award_points(lesson);
    clear_text_line(lesson, 22);
}

}  // namespace pelixar

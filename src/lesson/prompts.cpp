/*
 * Runs the question-and-answer exchange on top of the shared lesson state. A read leaves its line
 * in answer and then checks it for command words, which may throw out of the whole exercise or
 * switch demo mode. The question loops look at demo mode straight after each read, then judge the
 * line, and a wrong one goes through the report and the right-answer panel before the question is
 * written again. Reports and panels take their input from state fields, so these must be set
 * before the call.
 */
#include "lesson/prompts.hpp"

#include <algorithm>
#include <string>

#include "lesson/rows.hpp"
#include "screen/cp437.hpp"
#include "screen/numbers.hpp"

namespace pelixar {

void show_help_line(Lesson& lesson)
{
    print_at(lesson, help_row, 1, help_line_text);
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
    // Only the flag changes: answer keeps the word and control returns to the caller, so "p" at a
    // question shows its answer at once.
    if (answer == "p") {
        lesson.state.demo_mode = 1;
    }
    if (answer == "no") {
        lesson.state.demo_mode = 0;
    }
}

void clear_text_line(Lesson& lesson, int row)
{
    print_at(lesson, row, 1, repeat_char(text_columns, ' '));
}

void read_at(Lesson& lesson, TextCursor at, std::string_view prompt, const LineOffer& offer)
{
    lesson.screen.move_cursor(at.row, at.column);
    read_answer(lesson, prompt, offer);
    handle_command_word(lesson);
}

void read_enter_prompt(Lesson& lesson, TextCursor at)
{
    read_at(lesson, at, "INVIO ", enter_wait_offer());
}

void read_number_answer(Lesson& lesson, TextCursor at, std::string_view prompt, float& value,
                        const LineOffer& offer)
{
    lesson.screen.move_cursor(at.row, at.column);
    read_answer(lesson, prompt, offer);
    // Stored between the read and the command check, which is why this does not go through
    // read_at.
    value = number_value(lesson.state.answer);
    handle_command_word(lesson);
}

void wait_for_enter(Lesson& lesson, TextCursor at)
{
    show_help_line(lesson);
    read_enter_prompt(lesson, at);
    clear_text_line(lesson, at.row);
}

namespace {

void show_points(Lesson& lesson)
{
    print_at(lesson, points_at.row, points_at.column, "PUNTI ", Ending::stay);
    lesson.screen.print_number(lesson.state.points, Ending::new_line);
}

}  // namespace

void award_points(Lesson& lesson)
{
    lesson.state.points += 100;
    show_points(lesson);
    // Demo mode silences the acknowledgement only; the points are added and redrawn either way.
    if (lesson.state.demo_mode != 1) {
        lesson.keyboard.acknowledge("giusto, cento punti");
    }
}

void acknowledge_right_answer(Lesson& lesson)
{
    if (lesson.state.demo_mode != 1) {
        lesson.keyboard.acknowledge("giusto");
    }
}

void tell_right_answer_forms(Lesson& lesson, std::initializer_list<std::string_view> taken)
{
    const std::string& shown = lesson.state.expected_text;
    const std::string capitals = ascii_capitals(shown);
    const std::string small = ascii_small(shown);
    // With "ROMBO" and "rombo" both taken and "rombo" shown, a typed "Rombo" gives
    // either_case_typed_otherwise and "cerchio" gives either_case. If only "rombo" is taken, the
    // result stays as_shown.
    const auto counts = [&](const std::string& form) {
        return std::find(taken.begin(), taken.end(), form) != taken.end();
    };
    TakenForms answer_case = TakenForms::as_shown;
    if (counts(capitals) && counts(small)) {
        answer_case = ascii_small(lesson.state.answer) == small ? TakenForms::either_case_typed_otherwise
                                                                : TakenForms::either_case;
    }
    lesson.keyboard.right_answer_taken(answer_case);
}

void report_wrong_answer(Lesson& lesson)
{
    LessonState& state = lesson.state;
    for (const int row : {wrong_number_row, answer_row, question_row}) {
        clear_text_line(lesson, row);
    }
    // The same flag picks the panel's branch in show_right_answer, which tests for 0 where this
    // tests for 1, so it must hold exactly 0 or 1.
    if (state.answer_is_text == 1) {
        print_at(lesson, answer_row, 1, wrong_answer_opening, Ending::stay);
        lesson.screen.print_text(state.answer, Ending::stay);
    } else {
        print_at(lesson, wrong_number_row, 1, wrong_answer_opening, Ending::stay);
        lesson.screen.print_number(state.answer_value, Ending::stay);
    }
    lesson.screen.print_text(wrong_answer_closing, Ending::new_line);
    state.errors += 1;
    clear_text_line(lesson, question_row);
    show_help_line(lesson);
    // This read replaces answer, so the echo above has to be printed first. answer_value is left
    // alone.
    read_enter_prompt(lesson, question_start);
    // Only the prompt and the first six typed characters are erased.
    print_at(lesson, question_row, 1, repeat_char(12, ' '));
    // There is no floor: a wrong answer at 0 points leaves -100, while the error count was already
    // raised before the wait.
    state.points -= 100;
    show_points(lesson);
    print_at(lesson, errors_at.row, errors_at.column, "ERRORI ", Ending::stay);
    lesson.screen.print_number(state.errors, Ending::new_line);
    clear_text_line(lesson, wrong_number_row);
    show_right_answer(lesson);
}

void report_wrong_number(Lesson& lesson)
{
    lesson.state.answer_is_text = 0;
    report_wrong_answer(lesson);
}

void show_right_answer(Lesson& lesson)
{
    const LessonState& state = lesson.state;
    print_at(lesson, right_answer_top_row, right_answer_column, right_answer_opening);
    int last_row = 0;
    if (state.answer_is_text == 0) {
        print_number_at(lesson, right_number_row, right_answer_column, state.expected_value);
        // The blanks belong to the prompt, so they overwrite what stood in those cells before
        // INVIO appears.
        read_at(lesson, answer_start, repeat_char(34, ' ') + "INVIO", enter_wait_offer());
        last_row = answer_row;
    } else {
        print_at(lesson, right_text_row, right_answer_column, state.expected_text);
        read_at(lesson, answer_start, repeat_char(31, ' ') + "INVIO", enter_wait_offer());
        last_row = right_answer_bottom_row;
    }
    // Reached only when the wait returns normally; "*" or "-" typed there leaves the panel
    // uncleared. last_row limits the erasing to the rows that the chosen branch used.
    for (int row = right_answer_top_row; row <= last_row; ++row) {
        print_at(lesson, row, right_answer_column, repeat_char(right_answer_width, ' '));
    }
}

void label_figure(Lesson& lesson)
{
    lesson.screen.move_cursor(lesson.state.label_row, lesson.state.label_column);
    lesson.screen.print_number(lesson.state.figure_number, Ending::new_line);
}

void ask_figure_name(Lesson& lesson, const LineOffer& names, std::string_view place)
{
    LessonState& state = lesson.state;
    for (;;) {
        clear_text_line(lesson, answer_row);
        print_at(lesson, question_row, 1, "LA FIGURA ", Ending::stay);
        lesson.screen.print_number(state.figure_number, Ending::stay);
        lesson.screen.print_text(" E' UN ? ", Ending::new_line);
        // Rebuilt on each round from the first accepted answer, the same form that expected_text
        // gets after a mistake.
        state.demo_text =
            "LA FIGURA " + number_text(state.figure_number) + " E' UN  " + state.accepted_answers[0];
        lesson.keyboard.announce(place);
        do {
            show_help_line(lesson);
            read_at(lesson, {question_row, 25}, " ", names);
            // Tested before the empty-line condition, so in demo mode a bare Enter is enough to
            // show the answer.
            if (state.demo_mode == 1) {
                print_at(lesson, answer_row, 1, state.demo_text);
                wait_for_enter(lesson, wait_beside_help);
                return;
            }
        } while (state.answer.empty());
        const auto& accepted = state.accepted_answers;
        // The comparison is exact, capitals included. Slots left empty in accepted_answers cannot
        // match, because the loop above lets no empty line through.
        if (std::find(accepted.begin(), accepted.end(), state.answer) != accepted.end()) {
            confirm_right_answer(lesson);
            return;
        }
        state.answer_is_text = 1;
        state.expected_text = accepted[0];
        // Must come before the report, whose Enter wait overwrites the answer that is compared
        // here.
        tell_right_answer_forms(lesson, {accepted[0], accepted[1], accepted[2], accepted[3]});
        report_wrong_answer(lesson);
        clear_text_line(lesson, question_row);
    }
}

void confirm_right_answer(Lesson& lesson)
{
    award_points(lesson);
    clear_text_line(lesson, question_row);
    // A right name earns 200 points in all, 100 on each side of this wait. Typing "p" here turns
    // demo mode on, so the second award is still counted but not acknowledged.
    read_enter_prompt(lesson, question_start);
    award_points(lesson);
    clear_text_line(lesson, question_row);
}

void show_demo_answer(Lesson& lesson, std::string_view text)
{
    clear_text_line(lesson, question_row);
    print_at(lesson, question_row, 1, text);
    wait_for_enter(lesson, wait_beside_help);
    clear_text_line(lesson, question_row);
}

Answered ask_number(Lesson& lesson, const NumericQuestion& question)
{
    LessonState& state = lesson.state;
    for (;;) {
        question.write();
        lesson.keyboard.announce(question.place);
        do {
            show_help_line(lesson);
            read_number_answer(lesson, question.answer_at, question.prompt, state.answer_value);
            if (state.demo_mode == 1) {
                // Nothing is scored or cleared on this path, so show_answer has to do its own
                // waiting and tidying.
                question.show_answer();
                return Answered::shown;
            }
        } while (question.retry == Retry::on_empty_line ? state.answer.empty() : state.answer_value == 0);
        // Floats are compared exactly, so expected must be the very value number_value gives for
        // the right digits; a computed value off in its last bit would reject every correct
        // answer.
        if (state.answer_value == question.expected) {
            award_points(lesson);
            clear_text_line(lesson, question_row);
            return Answered::right;
        }
        // The panel prints expected_value, so it is set before the report. The loop then starts
        // over, and only a right number, demo mode or an exception ends it.
        state.expected_value = question.expected;
        report_wrong_number(lesson);
        clear_text_line(lesson, question_row);
    }
}

}  // namespace pelixar

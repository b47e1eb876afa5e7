// Menu item 3, bases and heights: after the board is cut line by line, each of
// the seven pieces gets a base line and a height line drawn on a fresh board,
// and the pupil measures each in cell edges (linear units). A wrong answer asks
// the same question again; the exercise ends at the main menu.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "board/board.hpp"
#include "exercises/bases_and_heights.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/numbers.hpp"
#include "screen/palette.hpp"

namespace pelixar {
namespace {

float expected_length(const Lesson& lesson, const MeasuredLine& line)
{
    return lesson.state.board_cells / static_cast<float>(line.divisor);
}

void show_base_line(Lesson& lesson, const PieceLines& piece)
{
    print_at(lesson, 4, 24, "OSSERVA E LEGGI");
    // The square's base is named only in its question and stays drawn.
    if (piece.shape != Shape::square) {
        print_at(lesson, 6, 24, "LINEA ", Ending::stay);
        lesson.screen.print_text(piece.base.name, Ending::stay);
        print_at(lesson, 8, 24, piece.base.direction);
        draw_segment(lesson.screen, erased(piece.base.line));
    }
    wait_for_enter(lesson, wait_between_steps);
    draw_segment(lesson.screen, piece.base.line);
}

void show_height_line(Lesson& lesson, const PieceLines& piece)
{
    draw_segment(lesson.screen, erased(piece.height.line));
    if (piece.shape != Shape::square) {
        print_at(lesson, 12, 24, "LINEA ", Ending::stay);
        lesson.screen.print_text(piece.height.name, Ending::stay);
        print_at(lesson, 14, 24, piece.height.direction);
    }
    wait_for_enter(lesson, wait_between_steps);
    draw_segment(lesson.screen, piece.height.line);
}

// The question row: the name of the line and the figure number.
void write_question(Lesson& lesson, const char* line_name)
{
    print_at(lesson, answer_row, 1, line_name, Ending::stay);
    lesson.screen.print_text(" DELLA FIGURA ", Ending::stay);
    lesson.screen.print_number(lesson.state.figure_number, Ending::stay);
}

constexpr std::string_view measure_prompt = "NUMERO UNITA' LINEARI ? ";

// The question about one line of the piece. before_question runs each time
// the question is written; the demo sentence ends in padding blanks.
void ask_measure(Lesson& lesson, const MeasuredLine& line, Retry retry, int padding,
                 const std::function<void()>& before_question)
{
    LessonState& state = lesson.state;
    const float expected = expected_length(lesson, line);
    const std::string place = piece_place(piece_numbered(static_cast<int>(state.figure_number)));
    ask_number(lesson, {
                           .write =
                               [&] {
                                   before_question();
                                   write_question(lesson, line.name);
                                   state.demo_text =
                                       " MISURA " + number_text(expected) + repeat_char(padding, ' ');
                               },
                           .answer_at = question_start,
                           .prompt = measure_prompt,
                           .retry = retry,
                           .show_answer = [&] { show_demo_answer(lesson, state.demo_text); },
                           .expected = expected,
                           .place = place,
                       });
}

// One piece: its base line and question, then its height line and question.
// At the base only an empty line is read again silently ("0" or a word is a
// wrong base); at the height every line whose number is 0 is, and a wrong
// height shows the height line and its wait again before the question.
// expected_value holds the expected base on entry.
void ask_base_and_height(Lesson& lesson, const PieceLines& piece)
{
    show_board(lesson);
    label_figure(lesson);
    show_base_line(lesson, piece);
    ask_measure(lesson, piece.base, Retry::on_empty_line, 6, [] {});
    clear_text_line(lesson, answer_row);
    label_figure(lesson);
    ask_measure(lesson, piece.height, Retry::on_zero, 0, [&] { show_height_line(lesson, piece); });
}

}  // namespace

Entry bases_exercise(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_grid(lesson, colour::magenta);
    wait_for_enter(lesson, wait_between_steps);
    draw_cuts_stepwise(lesson);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PieceLines& lines = piece_lines.at(i);
        select_piece(lesson.state, pieces.at(i));
        lesson.state.expected_value = expected_length(lesson, lines.base);
        ask_base_and_height(lesson, lines);
    }
    lesson.screen.clear_screen();
    return Entry::run_main_menu;
}

}  // namespace pelixar

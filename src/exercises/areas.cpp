// Menu item 2, areas of the figures: the board is built cut by cut, then the
// pupil counts the cells of each of the seven pieces, two half cells making one.
// A wrong number asks the same question again; the exercise ends at
// start_lesson, which leads to the main menu.
#include <array>
#include <cstddef>
#include <string>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/numbers.hpp"
#include "screen/palette.hpp"

namespace pelixar {
namespace {

// The areas of pieces 1 to 7 in cells, each derived from the one before,
// starting from the cells of the whole board; together they make the whole.
std::array<float, 7> areas_in_cells(const LessonState& state)
{
    const float total = state.board_cells * state.board_cells;
    std::array<float, 7> area{};
    area[0] = total / 4;
    area[1] = area[0] / 4;
    area[2] = area[1] * 2;
    area[3] = area[2];
    area[4] = area[3] * 2;
    area[5] = area[4] / 2;
    area[6] = area[5] / 2;
    return area;
}

void show_hints(Lesson& lesson)
{
    print_at(lesson, 4, 23, "CONTA I QUADRATI");
    print_at(lesson, 6, 23, "DELLA FIGURA", Ending::stay);
    lesson.screen.print_number(lesson.state.figure_number, Ending::new_line);
    print_at(lesson, 8, 23, "ATTENZIONE");
    print_at(lesson, 10, 23, "2 MEZZI=1 QUADRATO");
}

// The question on the answer row and the sentence demo mode would show for it.
void write_question(Lesson& lesson)
{
    LessonState& state = lesson.state;
    print_at(lesson, answer_row, 1, "AREA DELLA FIGURA ", Ending::stay);
    lesson.screen.print_number(state.figure_number, Ending::stay);
    lesson.screen.print_text(" ? ", Ending::new_line);
    state.demo_text = "AREA FIG. " + number_text(state.figure_number) + " MISURA " +
                      number_text(state.expected_value) + " UNITA' QUADRATE";
}

void show_demo_area(Lesson& lesson)
{
    print_at(lesson, question_row, 1, lesson.state.demo_text);
    wait_for_enter(lesson, wait_beside_help);
}

// One piece: its label, the hints and the question, asked until the area is
// right or shown in demo mode. An empty line, "0" and a text without a leading
// number are read again without a word.
void ask_area(Lesson& lesson)
{
    label_figure(lesson);
    show_hints(lesson);
    clear_text_line(lesson, question_row);
    clear_text_line(lesson, answer_row);
    const std::string place = piece_place(piece_numbered(static_cast<int>(lesson.state.figure_number)));
    const Answered answered = ask_number(lesson, {
                                                     .write = [&] { write_question(lesson); },
                                                     .answer_at = {answer_row, 25},
                                                     .prompt = " ",
                                                     .retry = Retry::on_zero,
                                                     .show_answer = [&] { show_demo_area(lesson); },
                                                     .expected = lesson.state.expected_value,
                                                     .place = place,
                                                 });
    if (answered == Answered::right) {
        show_help_line(lesson);
        read_enter_prompt(lesson, question_start);
    }
}

}  // namespace

Entry areas_exercise(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_grid(lesson, colour::magenta);
    wait_for_enter(lesson, wait_between_steps);
    draw_cut(lesson, 1);
    wait_for_enter(lesson, wait_between_steps);
    draw_cut(lesson, 2);
    // The grid goes over the first two cuts once more, in its magenta.
    draw_grid(lesson, colour::magenta);
    wait_for_enter(lesson, wait_between_steps);
    draw_cut(lesson, 3);
    wait_for_enter(lesson, wait_between_steps);
    draw_cut(lesson, 4);
    wait_for_enter(lesson, wait_between_steps);
    draw_cut(lesson, 5);

    const std::array<float, 7> areas = areas_in_cells(lesson.state);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        select_piece(lesson.state, pieces.at(i));
        lesson.state.expected_value = areas.at(i);
        ask_area(lesson);
    }

    lesson.screen.clear_screen();
    return Entry::start_lesson;
}

}  // namespace pelixar

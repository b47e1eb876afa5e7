#include "board/board.hpp"

#include "lesson/prompts.hpp"

namespace pelixar {

void draw_grid(Lesson& lesson, int grid_colour)
{
    LessonState& state = lesson.state;
    const float width = state.cell_width;
    state.row_top = board_top;
    for (int row = 1;; ++row) {
        for (float x = state.board_left; x <= width * state.board_cells; x += width) {
            lesson.screen.draw_box(x, state.row_top, x + width, state.row_top + cell_height, grid_colour);
        }
        if (row == 8) {
            break;
        }
        state.row_top += cell_height;
    }
}

void draw_frame(Lesson& lesson)
{
    lesson.screen.draw_box(10, board_top, board_right, board_bottom, 2);
}

void draw_cut(Lesson& lesson, int number)
{
    const Cut& cut = cuts.at(static_cast<std::size_t>(number - 1));
    lesson.screen.draw_line(cut.from.x, cut.from.y, cut.to.x, cut.to.y, cut.colour);
}

void draw_cuts(Lesson& lesson)
{
    for (int number = 1; number <= 5; ++number) {
        draw_cut(lesson, number);
    }
}

void draw_cuts_stepwise(Lesson& lesson)
{
    for (int number = 1; number <= 5; ++number) {
        if (number > 1) {
            wait_for_enter(lesson, 22, 5);
        }
        draw_cut(lesson, number);
    }
}

void show_board(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_grid(lesson, 2);
    draw_cuts(lesson);
}

void show_pieces(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_frame(lesson);
    draw_cuts(lesson);
}

}  // namespace pelixar

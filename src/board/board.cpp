/*
 * Draws the board from the constant tables and the lesson state. The grid takes its left edge,
 * cell width and cell count from the state, which must be filled first, while the frame and cuts
 * use constants alone. The show functions clear the screen, then lay the cuts over the grid or
 * frame.
 */
#include "board/board.hpp"

#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"

namespace pelixar {

void draw_segment(Surface& screen, const Segment& segment)
{
    screen.draw_line(segment.from.x, segment.from.y, segment.to.x, segment.to.y, segment.colour);
}

void select_piece(LessonState& state, const Piece& piece)
{
    state.figure_number = static_cast<float>(piece.number);
    state.label_row = static_cast<float>(piece.label_row);
    state.label_column = static_cast<float>(piece.label_column);
}

void draw_grid(Lesson& lesson, int grid_colour)
{
    LessonState& state = lesson.state;
    const float width = state.cell_width;
    state.row_top = board_top;
    for (int row = 1;; ++row) {
        // With left 10, width 20 and 8 cells, x runs 10, 30 to 150 and stops at 170, past the
        // limit of 160. The limit leaves out board_left, so the count holds only while that is
        // above 0 and at most one cell width.
        for (float x = state.board_left; x <= width * state.board_cells; x += width) {
            lesson.screen.draw_box(x, state.row_top, x + width, state.row_top + cell_height, grid_colour);
        }
        if (row == board_cells) {
            break;
        }
        state.row_top += cell_height;
    }
}

void draw_frame(Lesson& lesson)
{
    lesson.screen.draw_box(board_left, board_top, board_right, board_bottom, colour::magenta);
}

void draw_cut(Lesson& lesson, int number)
{
    // at() throws for a number outside 1 to 5, 0 included.
    draw_segment(lesson.screen, cuts.at(static_cast<std::size_t>(number - 1)));
}

void draw_cuts(Lesson& lesson)
{
    for (const Segment& cut : cuts) {
        draw_segment(lesson.screen, cut);
    }
}

void draw_cuts_stepwise(Lesson& lesson)
{
    for (int number = 1; number <= static_cast<int>(cuts.size()); ++number) {
        // Waiting before each cut but the first gives four waits for five cuts, and none after the
        // last.
        if (number > 1) {
            wait_for_enter(lesson, wait_between_steps);
        }
        draw_cut(lesson, number);
    }
}

void show_board(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_grid(lesson, colour::magenta);
    draw_cuts(lesson);
}

void show_pieces(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_frame(lesson);
    draw_cuts(lesson);
}

}  // namespace pelixar

/*
 * Draws the grid, frame and cuts on the lesson's screen and puts into words where a piece lies.
 * The grid takes its left edge, cell width and cell count from the lesson state, while the cuts
 * and the frame use the constants, so the two must agree for the lines to meet. The show functions
 * clear the screen first and draw the cuts last, on top of the grid or frame.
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

std::string board_region(int u_sum, int v_sum, int n)
{
    // A third of the board's 8 cells each way, compared in whole numbers.
    const auto third = [n](int sum) {
        // The mean sum / n is compared with 8/3 and 16/3 without dividing. Piece 1 has sums 4 and
        // 12 over 3 corners: 12 < 24 is the left third, 36 lies between 24 and 48, the middle. A
        // centre exactly on a boundary counts as middle.
        return 3 * sum < board_cells * n ? 0 : 3 * sum > 2 * board_cells * n ? 2 : 1;
    };
    const int across = third(u_sum);
    const int down = third(v_sum);
    if (across == 1 && down == 1) {
        return "al centro";
    }
    std::string words;
    if (down != 1) {
        words = down == 0 ? "in alto" : "in basso";
    }
    if (across != 1) {
        words += words.empty() ? "" : " ";
        words += across == 0 ? "a sinistra" : "a destra";
    }
    return words;
}

std::string piece_place(const Piece& piece, bool with_number)
{
    int u_sum = 0;
    int v_sum = 0;
    // Only the real corners count: a triangle's repeated last corner would pull the centre towards
    // it.
    for (int n = 0; n < piece.corner_count; ++n) {
        const Point corner = piece.corners.at(static_cast<std::size_t>(n));
        // Exact for corners on cell points: x = 90 gives (90 - 10) / 20 = 4.
        u_sum += (corner.x - board_left) / cell_width;
        v_sum += (corner.y - board_top) / cell_height;
    }
    const std::string region = board_region(u_sum, v_sum, piece.corner_count);
    return with_number ? "il pezzo " + std::to_string(piece.number) + ", " + region : "il pezzo " + region;
}

void draw_grid(Lesson& lesson, int grid_colour)
{
    LessonState& state = lesson.state;
    const float width = state.cell_width;
    state.row_top = board_top;
    for (int row = 1;; ++row) {
        // The limit leaves out the left edge: with 10, 20 and 8, x runs from 10 to 150, eight
        // boxes, and 170 is past 160. A left edge of 0 would give a ninth box.
        for (float x = state.board_left; x <= width * state.board_cells; x += width) {
            lesson.screen.draw_box(x, state.row_top, x + width, state.row_top + cell_height, grid_colour);
        }
        // Leaving before the step keeps row_top on the last row, 20 + 7 x 16.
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
    // A number outside 1 to 5 makes at() throw.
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
        // The wait comes before each cut but the first, so none follows the last.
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

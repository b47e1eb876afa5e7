// The board: an 8 x 8 grid of cells 20 pixels wide and 16 high from (10, 20),
// its frame, and the five cuts that divide the square into the seven pieces.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "lesson/lesson.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar {

// The start-up tail copies board_left, cell_width and board_cells into the
// lesson state, from which the grid is drawn; the rest stay constants.
inline constexpr int board_left = 10;
inline constexpr int board_top = 20;
inline constexpr int cell_width = 20;
inline constexpr int cell_height = 16;
inline constexpr int board_cells = 8;
inline constexpr int board_right = board_left + (board_cells * cell_width);
inline constexpr int board_bottom = board_top + (board_cells * cell_height);

// The pixel of the cell point (u, v): u cells right of the left edge and v
// cells below the top edge, each from 0 to 8.
constexpr Point cell_point(int u, int v)
{
    return {board_left + (u * cell_width), board_top + (v * cell_height)};
}

// The ten lettered points of the cut square, as exercise 6 writes them beside
// the board.
inline constexpr Point point_a = cell_point(0, 0);  // top left corner
inline constexpr Point point_b = cell_point(8, 0);  // top right corner
inline constexpr Point point_c = cell_point(8, 8);  // bottom right corner
inline constexpr Point point_d = cell_point(0, 8);  // bottom left corner
inline constexpr Point point_e = cell_point(8, 4);  // middle of the right side
inline constexpr Point point_f = cell_point(4, 8);  // middle of the bottom side
inline constexpr Point point_g = cell_point(2, 6);  // middle of D-L
inline constexpr Point point_h = cell_point(6, 2);  // middle of B-L
inline constexpr Point point_i = cell_point(6, 6);  // middle of E-F
inline constexpr Point point_l = cell_point(4, 4);  // centre of the square

constexpr Point one_pixel_right(Point point)
{
    return {point.x + 1, point.y};
}

// A straight line from one point to another in one colour; drawn in the
// background colour it erases a line drawn before.
struct Segment {
    Point from;
    Point to;
    int colour = colour::white;
};

constexpr Segment erased(Segment segment)
{
    segment.colour = colour::background;
    return segment;
}

void draw_segment(Surface& screen, const Segment& segment);

// Cuts 3 and 4 start one pixel right of the points I and G they approach; only
// cut 5 is cyan.
inline constexpr std::array<Segment, 5> cuts = {{
    {point_b, point_d, colour::white},
    {point_e, point_f, colour::white},
    {one_pixel_right(point_i), point_a, colour::white},
    {one_pixel_right(point_g), point_f, colour::white},
    {point_i, point_h, colour::cyan},
}};

struct Piece {
    int number;
    const char* shape;
    std::array<Point, 4> corners;  // a triangle repeats its last corner
    int corner_count;
    int area;  // in cells
    int label_row;
    int label_column;
};

// The seven pieces with their numbers and label cells, in number order.
inline constexpr std::array<Piece, 7> pieces = {{
    {1, "large triangle, left", {{point_a, point_d, point_l, point_l}}, 3, 16, 8, 3},
    {2, "small triangle, bottom left", {{point_d, point_g, point_f, point_f}}, 3, 4, 18, 6},
    {3, "square", {{point_l, point_i, point_f, point_g}}, 4, 8, 14, 11},
    {4, "parallelogram", {{point_h, point_b, point_e, point_i}}, 4, 8, 9, 18},
    {5, "large triangle, top", {{point_a, point_b, point_l, point_l}}, 3, 16, 5, 8},
    {6, "medium triangle, bottom right", {{point_e, point_c, point_f, point_f}}, 3, 8, 18, 18},
    {7, "small triangle, middle", {{point_l, point_h, point_i, point_i}}, 3, 4, 11, 14},
}};

// The piece with the number 1 to 7.
constexpr const Piece& piece_numbered(int number)
{
    return pieces.at(static_cast<std::size_t>(number - 1));
}

// The piece's number as figure_number and its label cell as label_row and
// label_column, where label_figure writes the number.
void select_piece(LessonState& state, const Piece& piece);

// Where a region of the board lies, in words that name no figure and no
// measure, from its centre (u, v) in cells: each axis in thirds, "in alto" or
// "in basso", "a sinistra" or "a destra", or "al centro" on both middle
// thirds. The centre is given as sums over n points, in cells.
std::string board_region(int u_sum, int v_sum, int n);

// Where the piece lies on the board, from its own corners, in code page 437
// words for the voice: "il pezzo 1, a sinistra", or with its number left out
// where the screen shows none ("il pezzo a sinistra").
std::string piece_place(const Piece& piece, bool with_number = true);

// The 64 cell outlines, row by row from the top; leaves row_top at 132.
void draw_grid(Lesson& lesson, int grid_colour);
// The board's outline in magenta.
void draw_frame(Lesson& lesson);
// One cut, numbered 1 to 5.
void draw_cut(Lesson& lesson, int number);
// The five cuts with no pause.
void draw_cuts(Lesson& lesson);
// The five cuts with an Enter wait between each two.
void draw_cuts_stepwise(Lesson& lesson);
// clear_screen, the grid in magenta and the cuts.
void show_board(Lesson& lesson);
// clear_screen, the frame and the cuts: the pieces without the grid.
void show_pieces(Lesson& lesson);

}  // namespace pelixar

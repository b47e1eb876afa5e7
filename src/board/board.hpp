// The board: an 8 x 8 grid of cells 20 pixels wide and 16 high from (10, 20),
// its frame, and the five cuts that divide the square into the seven pieces.
#pragma once

#include <array>

#include "lesson/lesson.hpp"

namespace pelixar {

inline constexpr int board_top = 20;
inline constexpr int cell_height = 16;
inline constexpr int board_right = 170;
inline constexpr int board_bottom = 148;

struct BoardPoint {
    int x;
    int y;
};

struct Cut {
    BoardPoint from;
    BoardPoint to;
    int colour;
};

// Cuts 3 and 4 start one pixel right of the grid points (130, 116) and
// (50, 116) they approach; only cut 5 is cyan.
inline constexpr std::array<Cut, 5> cuts = {{
    {{170, 20}, {10, 148}, 3},
    {{170, 84}, {90, 148}, 3},
    {{131, 116}, {10, 20}, 3},
    {{51, 116}, {90, 148}, 3},
    {{130, 116}, {130, 52}, 1},
}};

struct Piece {
    int number;
    const char* shape;
    std::array<BoardPoint, 4> corners;  // pixels; a triangle repeats its last corner
    int corner_count;
    int area;  // in cells
    int label_row;
    int label_column;
};

// The seven pieces with their numbers and label cells, in number order.
inline constexpr std::array<Piece, 7> pieces = {{
    {1, "large triangle, left", {{{10, 20}, {10, 148}, {90, 84}, {90, 84}}}, 3, 16, 8, 3},
    {2, "small triangle, bottom left", {{{10, 148}, {50, 116}, {90, 148}, {90, 148}}}, 3, 4, 18, 6},
    {3, "square", {{{90, 84}, {130, 116}, {90, 148}, {50, 116}}}, 4, 8, 14, 11},
    {4, "parallelogram", {{{130, 52}, {170, 20}, {170, 84}, {130, 116}}}, 4, 8, 9, 18},
    {5, "large triangle, top", {{{10, 20}, {170, 20}, {90, 84}, {90, 84}}}, 3, 16, 5, 8},
    {6, "medium triangle, bottom right", {{{170, 84}, {170, 148}, {90, 148}, {90, 148}}}, 3, 8, 18, 18},
    {7, "small triangle, middle", {{{90, 84}, {130, 52}, {130, 116}, {130, 116}}}, 3, 4, 11, 14},
}};

// The 64 cell outlines, row by row from the top; leaves row_top at 132.
void draw_grid(Lesson& lesson, int grid_colour);
// The board's outline in magenta.
void draw_frame(Lesson& lesson);
// One cut, numbered 1 to 5.
void draw_cut(Lesson& lesson, int number);
// The five cuts with no pause.
void draw_cuts(Lesson& lesson);
// The five cuts with an Enter wait at (22, 5) between each two.
void draw_cuts_stepwise(Lesson& lesson);
// clear_screen, the grid in magenta and the cuts.
void show_board(Lesson& lesson);
// clear_screen, the frame and the cuts: the pieces without the grid.
void show_pieces(Lesson& lesson);

}  // namespace pelixar

// The base line and the height line of each piece that the bases and heights
// exercise draws and asks about; the worksheets draw the same lines.
#pragma once

#include <array>

#include "board/board.hpp"
#include "screen/palette.hpp"

namespace pelixar {

enum class Shape { other, square };

// A line to measure: its name, the segment drawn (bases white, heights cyan),
// its direction, and the divisor of board_cells that gives its length.
struct MeasuredLine {
    const char* name;
    Segment line;
    const char* direction;
    int divisor;
};

struct PieceLines {
    MeasuredLine base;
    MeasuredLine height;
    Shape shape;
};

// The lines of pieces 1 to 7, in the order of the board's piece table.
constexpr std::array<PieceLines, 7> piece_lines = {{
    {{"BASE", {point_a, point_d}, "VERTICALE", 1},
     {"ALTEZZA", {cell_point(0, 4), point_l, colour::cyan}, "ORIZZONTALE", 2},
     Shape::other},
    {{"BASE", {point_d, point_f}, "ORIZZONTALE", 2},
     {"ALTEZZA", {cell_point(2, 8), point_g, colour::cyan}, "VERTICALE", 4},
     Shape::other},
    {{"DIAGONALE ORIZZONTALE", {point_g, point_i}, "ORIZZONTALE", 2},
     {"DIAGONALE VERTICALE", {point_l, point_f, colour::cyan}, "VERTICALE", 2},
     Shape::square},
    {{"BASE", {point_b, point_e}, "VERTICALE", 2},
     {"ALTEZZA", {cell_point(6, 4), point_e, colour::cyan}, "ORIZZONTALE", 4},
     Shape::other},
    {{"BASE", {point_a, point_b}, "ORIZZONTALE", 1},
     {"ALTEZZA", {cell_point(4, 0), point_l, colour::cyan}, "VERTICALE", 2},
     Shape::other},
    {{"BASE", {point_f, point_c}, "ORIZZONTALE", 2},
     {"ALTEZZA", {point_c, point_e, colour::cyan}, "VERTICALE", 2},
     Shape::other},
    {{"BASE", {point_i, point_h}, "VERTICALE", 2},
     {"ALTEZZA", {point_l, cell_point(6, 4), colour::cyan}, "ORIZZONTALE", 4},
     Shape::other},
}};
static_assert(piece_lines.size() == pieces.size());

}  // namespace pelixar

// The seven pieces of the board as the exercises ask for them, in that order:
// the cell where each piece's label " n " starts, its area in cells, and its
// base and height in cell edges (for the square, piece 3, its two diagonals).
// The tests and the soak know the pieces from here, apart from the program's
// own table.
#pragma once

#include <array>
#include <string>

#include "screen/surface.hpp"

namespace pelixar::test_support {

struct BoardPiece {
    int number;
    int label_row;
    int label_column;
    int area;
    int base;
    int height;
};

inline constexpr std::array<BoardPiece, 7> board_pieces = {{
    {1, 8, 3, 16, 8, 4},
    {2, 18, 6, 4, 4, 2},
    {3, 14, 11, 8, 4, 4},
    {4, 9, 18, 8, 4, 2},
    {5, 5, 8, 16, 8, 4},
    {6, 18, 18, 8, 4, 4},
    {7, 11, 14, 4, 4, 2},
}};

// Piece `number` (from 1).
const BoardPiece& board_piece(int number);

// The label of piece `number` as the board shows it: " n ".
std::string piece_label(int number);

// The three cells of a piece's label, read back from the pixels.
std::string label_at(const Surface& screen, const BoardPiece& piece);

// The six pieces of the fractions' board, in the order asked: the cell where
// each label " 1 / n " starts, and n.
struct FractionPiece {
    int label_row;
    int label_column;
    int denominator;
};

inline constexpr std::array<FractionPiece, 6> fraction_pieces = {{
    {10, 3, 4},
    {18, 4, 16},
    {15, 8, 8},
    {7, 16, 8},
    {5, 8, 4},
    {18, 14, 8},
}};

}  // namespace pelixar::test_support

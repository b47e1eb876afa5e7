/*
 * Looks up board pieces and gives their labels, both as expected and as drawn.
 */
#include "support/board_pieces.hpp"

#include "support/screen_checks.hpp"

namespace pelixar::test_support {

const BoardPiece& board_piece(int number)
{
    // Piece 1 is at index 0; at() throws for numbers outside 1 to 7.
    return board_pieces.at(static_cast<std::size_t>(number - 1));
}

std::string piece_label(int number)
{
    std::string label = " ";
    label += std::to_string(number);
    label += ' ';
    return label;
}

std::string label_at(const Surface& screen, const BoardPiece& piece)
{
    return text_at(screen, piece.label_row, piece.label_column, piece.label_column + 2);
}

}  // namespace pelixar::test_support

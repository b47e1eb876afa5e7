// The ten vertex letters that exercise 6 writes beside the board; the
// worksheets put the same letters beside the same points.
#pragma once

#include <array>
#include <string_view>

namespace pelixar {

// Each letter stands in a text cell beside its point of the board.
struct VertexLetter {
    std::string_view letter;
    int row;
    int column;
};

constexpr std::array<VertexLetter, 10> vertex_letters = {{
    {"A", 2, 1},    // point_a, the top left corner
    {"B", 2, 23},   // point_b, the top right corner
    {"C", 20, 23},  // point_c, the bottom right corner
    {"D", 20, 2},   // point_d, the bottom left corner
    {"E", 11, 23},  // point_e, the middle of the right side
    {"F", 20, 12},  // point_f, the middle of the bottom side
    {"G", 14, 6},   // point_g, the middle of D-L
    {"H", 6, 17},   // point_h, the middle of B-L
    {"I", 16, 17},  // point_i, the middle of E-F
    {"L", 11, 12},  // point_l, the centre of the square
}};

}  // namespace pelixar

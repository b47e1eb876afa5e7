// The drawings of the angles exercise that tests, benchmarks and the
// worksheets use too.
#pragma once

#include <array>
#include <string_view>

#include "board/board.hpp"
#include "lesson/lesson.hpp"
#include "screen/palette.hpp"

namespace pelixar {

enum class AngleType { right, acute, obtuse };

// One angle the exercise marks: its vertex, the directions of its two rays in
// degrees counterclockwise from up, the fan's colour and the angle's kind. The
// worksheets draw the same angles.
struct AngleQuestion {
    Point vertex;
    int first;  // direction of the fan's first ray, degrees counterclockwise from up
    int last;
    int colour;
    AngleType kind;
};

constexpr std::array<AngleQuestion, 22> angle_questions = {{
    {point_l, -45, 45, colour::magenta, AngleType::right},    // 1
    {point_l, -135, -45, colour::cyan, AngleType::right},     // 2
    {point_l, 45, 135, colour::cyan, AngleType::right},       // 3
    {point_l, 135, 225, colour::magenta, AngleType::right},   // 4
    {point_i, 45, 135, colour::magenta, AngleType::right},    // 5
    {point_i, 0, 45, colour::cyan, AngleType::acute},         // 6
    {point_i, -45, 0, colour::magenta, AngleType::acute},     // 7
    {point_g, 135, 225, colour::magenta, AngleType::right},   // 8
    {point_g, 225, 315, colour::cyan, AngleType::right},      // 9
    {point_d, -90, -45, colour::magenta, AngleType::acute},   // 10
    {point_d, -45, 0, colour::cyan, AngleType::acute},        // 11
    {point_a, 180, 225, colour::magenta, AngleType::acute},   // 12
    {point_b, 90, 135, colour::magenta, AngleType::acute},    // 13
    {point_b, 135, 180, colour::cyan, AngleType::acute},      // 14
    {point_e, 0, 135, colour::magenta, AngleType::obtuse},    // 15
    {point_e, 135, 180, colour::cyan, AngleType::acute},      // 16
    {point_c, 0, 90, colour::magenta, AngleType::right},      // 17
    {point_f, 45, 90, colour::cyan, AngleType::acute},        // 18
    {point_f, -45, 45, colour::magenta, AngleType::right},    // 19
    {point_f, -90, -45, colour::cyan, AngleType::acute},      // 20
    {point_h, 135, 180, colour::cyan, AngleType::acute},      // 21
    {point_h, 180, 315, colour::magenta, AngleType::obtuse},  // 22
}};

// The legend beside the kind question, a text each at column 26 of rows 12, 14
// and 16, where the measure question writes its own legend over it.
constexpr std::array<std::string_view, 3> angle_kind_legend = {"r = retto     ", "a = acuto     ",
                                                               "o = ottuso    "};
constexpr int angle_legend_row = 12;
constexpr int angle_legend_column = 26;

// The opening board: grid, frame, the cuts with cut 5 one pixel to the right,
// the upper half of cut 1 again in cyan and the bar above the centre.
void draw_angles_board(Lesson& lesson);

// One ray for every whole degree from first to last (first <= last) out of
// the vertex (x, y), in colour.
void draw_angle_fan(Lesson& lesson, int x, int y, int first, int last, int colour);

}  // namespace pelixar

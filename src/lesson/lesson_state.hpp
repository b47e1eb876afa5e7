// The one program-wide record of the lesson. Every number is single precision
// and starts at 0, every text is a code page 437 byte string and starts empty.
#pragma once

#include <array>
#include <string>

namespace pelixar {

struct LessonState {
    // Shared by the frame and every exercise.
    std::string answer;
    float answer_value = 0;
    float answer_is_text = 0;
    float expected_value = 0;
    std::string expected_text;
    float demo_mode = 0;
    float points = 0;
    float errors = 0;
    float menu_choice = 0;
    float figure_number = 0;
    float label_row = 0;
    float label_column = 0;
    std::array<std::string, 4> accepted_answers;
    std::string demo_text;
    float composed_stage = 0;
    float board_left = 0;
    float cell_width = 0;
    float board_cells = 0;
    float row_top = 0;

    // The angles exercise alone.
    std::string expected_text_lower;
    std::string expected_measure;
    float angles_recognised = 0;

    // The coloured-figure stage alone: the pixel its figure is painted from.
    float fill_point_x = 0;
    float fill_point_y = 0;
};

}  // namespace pelixar

// What the figure names exercise shows that the worksheets show too.
#pragma once

#include <array>
#include <string_view>

namespace pelixar {

// The names listed beside the board in the first pass, a name each at column
// 30 of rows 5, 7 and 9.
constexpr std::array<std::string_view, 3> figure_name_list = {"TRIANGOLO", "QUADRATO", "ROMBOIDE"};
constexpr int figure_name_list_row = 5;
constexpr int figure_name_list_column = 30;

}  // namespace pelixar

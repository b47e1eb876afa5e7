// What the tests and the soak read off the screen: texts read back from the
// pixels, pixel counts, and the texts and pixels that several screens share.
#pragma once

#include <string>
#include <string_view>

#include "screen/surface.hpp"

namespace pelixar::test_support {

// The help line on row 23, and the same row while a demo answer waits for Enter.
inline const std::string help_line = "* =inizio  - =uscita";
inline const std::string demo_wait_row = help_line + "    INVIO";

// Row `row` of the menu as it stands on a cleared screen, all 40 columns:
// the six exercises, the prompt (with the blank it leaves before the cursor)
// and the help line, every other row blank.
std::string menu_text_row(int row);

// One pixel of each cut of the board that no other cut and no grid line
// covers, with its colour; cut 5 runs along a grid line, so its pixel,
// (130, 84), is one of that line.
struct CutPixel {
    int x, y, colour;
};
inline constexpr CutPixel cut_pixels[] = {
    {100, 76, 3}, {160, 92, 3}, {80, 76, 3}, {60, 123, 3}, {130, 84, 1}};

// The text of a row read back from the pixels, columns first..last (both
// counted from 1, last included), as code page 437 bytes.
std::string text_at(const Surface& screen, int row, int first_column, int last_column);

// The whole row, with trailing blanks removed.
std::string row_text(const Surface& screen, int row);

// Counts the pixels of one colour inside a rectangle (both corners included).
int count_colour(const Surface& screen, int x1, int y1, int x2, int y2, int colour);

// Code page 437 bytes from UTF-8 text, for readable expectations ("giusto è").
std::string cp437(std::string_view utf8);

}  // namespace pelixar::test_support

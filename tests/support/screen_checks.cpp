/*
 * Reads text and colours back from a surface in the form the tests compare: whole rows, spans of
 * cells or counts of pixels. menu_text_row supplies the expected side for the menu, padded to full
 * width.
 */
#include "support/screen_checks.hpp"

#include <array>

#include "screen/cp437.hpp"

namespace pelixar::test_support {

std::string menu_text_row(int row)
{
    struct MenuRow {
        int row;
        std::string_view text;
    };
    constexpr std::array<MenuRow, 8> menu_rows = {{
        {2, " nomi delle figure del PELIXAR------>1"},
        {4, " aree delle figure ------>2"},
        {6, " basi e altezze delle figure ------>3"},
        {8, " frazioni   ------>4"},
        {10, " angoli    ------>5"},
        {12, " nomi di tutte le figure ------>6"},
        {16, "    fai la tua scelta "},
        {23, "* =inizio  - =uscita"},
    }};
    std::string text;
    for (const MenuRow& menu_row : menu_rows) {
        if (menu_row.row == row) {
            text = menu_row.text;
        }
    }
    // Pads with blanks to the screen's width; a row that is not in the table comes out all blank.
    text.resize(text_columns, ' ');
    return text;
}

std::string text_at(const Surface& screen, int row, int first_column, int last_column)
{
    std::string text;
    for (int column = first_column; column <= last_column; ++column) {
        text.push_back(static_cast<char>(screen.char_at(row, column)));
    }
    return text;
}

std::string row_text(const Surface& screen, int row)
{
    std::string text = screen.text_row(row);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

int count_colour(const Surface& screen, int x1, int y1, int x2, int y2, int colour)
{
    int count = 0;
    // Both corners belong to the box: 0 to 7 is eight pixels.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += screen.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::string cp437(std::string_view utf8)
{
    return utf8_to_cp437(utf8);
}

}  // namespace pelixar::test_support

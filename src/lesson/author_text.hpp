// The author line of the title screen from a text a teacher gives: the build
// setting, --autore on the command line or ?autore= in the page's address.
//
// The line stands from column 10 of row 12 to the last column, so it holds at
// most 31 characters, and each must be one the screen can show (code page
// 437). Italian capitals with an accent are written as the Italian typewriter
// wrote them, the letter and an apostrophe ("CITTÀ" is "CITTA'", "PERCHÉ" is
// "PERCHE'"); code page 437 lacks all of them but É, which follows the others
// so that a line reads alike throughout. Small accented letters (à è é ì ò ù)
// and every other character code page 437 has are kept as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

inline constexpr int author_line_row = 12;
inline constexpr int author_line_column = 10;
inline constexpr std::size_t author_line_width = 31;  // columns 10 to 40

// How every refusal of the rule begins: "nome della classe: troppo lungo...".
inline constexpr std::string_view author_refusal_start = "nome della classe: ";

struct AuthorLineCheck {
    std::optional<std::string> line;  // the accepted line in code page 437
    std::string refusal;              // why it was refused: one line in Italian
};

// The line for UTF-8 `text`, or why it cannot be one.
AuthorLineCheck check_author_line(std::string_view text);

// The line the build chose (PELIXAR_AUTHOR_LINE), in code page 437: the line
// of every run that sets none of its own.
std::string default_author_line();

}  // namespace pelixar

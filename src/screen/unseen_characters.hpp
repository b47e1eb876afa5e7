// Characters that a terminal does not show as themselves: the C0 and C1
// controls (U+009B alone starts a terminal command), the marks that turn the
// direction of the text (U+202E shows what follows backwards) and the
// invisible ones such as the byte order mark. A message that names such a
// character names it by its number, U+XXXX, instead of printing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

// "U+20AC": how a character is named where it might not show.
std::string code_point_name(char32_t c);

// What the character is, in Italian ("un carattere di controllo"), when a
// terminal would not show it; nothing when it shows as itself.
std::optional<std::string_view> unseen_character_kind(char32_t c);

// UTF-8 text as a message may print it: each unseen character as "<U+XXXX>"
// and each byte that is not UTF-8 as "<0xNN>".
std::string shown_safely(std::string_view text);

}  // namespace pelixar

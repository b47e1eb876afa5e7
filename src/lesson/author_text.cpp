#include "lesson/author_text.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "author_line.hpp"
#include "screen/cp437.hpp"
#include "screen/unseen_characters.hpp"

namespace pelixar {
namespace {

// The accented capitals and the letter each is typed with before its apostrophe.
constexpr std::array<std::pair<char32_t, char>, 6> accented_capitals = {{
    {U'\u00C0', 'A'},  // À
    {U'\u00C8', 'E'},  // È
    {U'\u00C9', 'E'},  // É
    {U'\u00CC', 'I'},  // Ì
    {U'\u00D2', 'O'},  // Ò
    {U'\u00D9', 'U'},  // Ù
}};

std::optional<char> typewriter_letter(char32_t c)
{
    for (const auto& [capital, letter] : accented_capitals) {
        if (c == capital) {
            return letter;
        }
    }
    return std::nullopt;
}

AuthorLineCheck refuse(std::string reason)
{
    return {std::nullopt, "nome dell'autore: " + std::move(reason)};
}

}  // namespace

AuthorLineCheck check_author_line(std::string_view text)
{
    std::string line;
    std::size_t character = 0;
    bool has_typewriter_capital = false;
    while (!text.empty()) {
        const DecodedChar decoded = decode_utf8(text);
        const std::string_view bytes = text.substr(0, decoded.length);
        text.remove_prefix(decoded.length);
        ++character;
        if (decoded.malformed()) {
            return refuse("il testo non è UTF-8 al carattere " + std::to_string(character));
        }
        if (const auto letter = typewriter_letter(decoded.code_point)) {
            line += *letter;
            line += '\'';
            has_typewriter_capital = true;
            continue;
        }
        // What a pupil could type, the line can hold.
        const auto byte = typed_text_byte(decoded.code_point);
        if (!byte) {
            // A character the terminal would not show as itself is named, not printed.
            const auto unseen = unseen_character_kind(decoded.code_point);
            std::string shown;
            if (unseen) {
                shown = *unseen;
            } else {
                shown += '"';
                shown += bytes;
                shown += '"';
            }
            return refuse("il carattere " + std::to_string(character) + ", " + shown + " (" +
                          code_point_name(decoded.code_point) + "), non si può scrivere sullo schermo");
        }
        line += static_cast<char>(*byte);
    }
    if (line.size() > author_line_width) {
        return refuse("troppo lungo, " + std::to_string(line.size()) + " caratteri" +
                      (has_typewriter_capital ? " (le maiuscole accentate ne prendono due)" : "") +
                      ": nel titolo ne stanno " + std::to_string(author_line_width) +
                      " (colonne da 10 a 40 della riga 12)");
    }
    return {std::move(line), {}};
}

std::string default_author_line()
{
    // The build has held the setting to this same rule (cmake/author_line.cmake).
    return check_author_line(author_line_utf8).line.value_or("");
}

}  // namespace pelixar

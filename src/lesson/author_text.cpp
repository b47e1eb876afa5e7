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

// The characters a word processor or a copied text brings most often, which
// the screen cannot show, by the names a teacher knows them by.
struct CharacterWords {
    char32_t code_point;
    const char* words;
};
constexpr std::array<CharacterWords, 10> named_characters = {{
    {U'\u2013', "trattino lungo"},
    {U'\u2014', "lineetta"},
    {U'\u2018', "apostrofo curvo aperto"},
    {U'\u2019', "apostrofo curvo"},
    {U'\u201C', "virgolette curve aperte"},
    {U'\u201D', "virgolette curve chiuse"},
    {U'\u201E', "virgolette basse"},
    {U'\u2026', "puntini di sospensione"},
    {U'\u20AC', "euro"},
    {U'\u00B4', "accento acuto"},
}};

// "euro, U+20AC", or the number alone for a character with no name here.
std::string character_words(char32_t c)
{
    for (const auto& [code_point, words] : named_characters) {
        if (c == code_point) {
            return std::string(words) + ", " + code_point_name(c);
        }
    }
    return code_point_name(c);
}

AuthorLineCheck refuse(std::string reason)
{
    return {std::nullopt, std::string(author_refusal_start) + std::move(reason)};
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
                          character_words(decoded.code_point) + "), non si può scrivere sullo schermo");
        }
        line += static_cast<char>(*byte);
    }
    if (line.size() > author_line_width) {
        return refuse("troppo lungo, " + std::to_string(line.size()) + " caratteri" +
                      (has_typewriter_capital ? " (le maiuscole accentate ne prendono due)" : "") +
                      ": nel titolo ne stanno al più " + std::to_string(author_line_width));
    }
    return {std::move(line), {}};
}

std::string default_author_line()
{
    // The build has held the setting to this same rule (cmake/author_line.cmake).
    return check_author_line(author_line_utf8).line.value_or("");
}

}  // namespace pelixar

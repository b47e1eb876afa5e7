/*
 * Finds the characters a terminal would hide or act on, and rewrites UTF-8 text so that they
 * appear as numbers. shown_safely decodes one character at a time, asks unseen_character_kind
 * about it and lets code_point_name write the number; printable characters pass through as the
 * bytes they came in.
 */
#include "screen/unseen_characters.hpp"

#include <array>
#include <cstdio>

#include "screen/cp437.hpp"

namespace pelixar {

namespace {

bool is_direction_mark(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Characters of no width or of a line's end that are not controls: zero-width
// spaces and joiners, the line and paragraph separators, the byte order mark.
bool is_invisible(char32_t c)
{
    return (c >= 0x200B && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x2060 || c == 0xFEFF;
}

}  // namespace

std::string code_point_name(char32_t c)
{
    // Even eight hexadecimal digits after "U+" need only 11 bytes with the final zero. Shorter
    // numbers are padded to four digits, so 0x9B gives "U+009B".
    std::array<char, 16> name{};
    std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(c));
    return name.data();
}

std::optional<std::string_view> unseen_character_kind(char32_t c)
{
    if (is_control_character(c) || (c >= 0x80 && c <= 0x9F)) {
        return "un carattere di controllo";
    }
    if (is_direction_mark(c)) {
        return "un segno di direzione del testo";
    }
    if (is_invisible(c)) {
        return "un carattere invisibile";
    }
    return std::nullopt;
}

std::string shown_safely(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        const DecodedChar decoded = decode_utf8(text);
        if (decoded.malformed()) {
            std::array<char, 8> byte{};
            std::snprintf(byte.data(), byte.size(), "<0x%02X>", static_cast<unsigned char>(text.front()));
            shown += byte.data();
        } else if (unseen_character_kind(decoded.code_point)) {
            shown += '<';
            shown += code_point_name(decoded.code_point);
            shown += '>';
        } else {
            shown += text.substr(0, decoded.length);
        }
        // The loop needs a length of at least 1 from decode_utf8, for malformed bytes too, or it
        // would not end.
        text.remove_prefix(decoded.length);
    }
    return shown;
}

}  // namespace pelixar

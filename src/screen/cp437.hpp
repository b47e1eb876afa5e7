// Code page 437 and Unicode: the character each byte stands for, and the way
// back for typed text and scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

// The character byte code shows on the screen (byte 0 shows as a blank, U+0020).
char32_t cp437_to_unicode(std::uint8_t code);

// The byte that shows character c; control characters U+0001..U+001F and
// U+007F map to themselves. nullopt for a character code page 437 lacks.
std::optional<std::uint8_t> unicode_to_cp437(char32_t c);

// U+0000..U+001F and U+007F, which show no text of their own.
bool is_control_character(char32_t c);

// The byte that typed character c gives, as both frontends take typed text:
// nullopt for the control characters U+0000..U+001F and U+007F, which are
// never typed text (Enter and Backspace come as keys of their own), and for a
// character code page 437 lacks.
std::optional<std::uint8_t> typed_text_byte(char32_t c);

// Code page 437 bytes as UTF-8 text.
std::string cp437_to_utf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes, each character code page 437 lacks (and
// each malformed byte) given as `replacement`.
std::string utf8_to_cp437(std::string_view utf8, std::uint8_t replacement = '?');

// One decoded UTF-8 character: its code point and how many bytes it took.
// A malformed sequence decodes as U+FFFD over one byte; so does one the text
// ends inside of, whose bytes so far are right, and it is marked cut short,
// since more bytes may yet complete it.
struct DecodedChar {
    char32_t code_point = 0;
    std::size_t length = 0;
    bool cut_short = false;

    // Not UTF-8 (the character U+FFFD itself takes three bytes).
    [[nodiscard]] bool malformed() const { return code_point == 0xFFFD && length == 1; }
};
DecodedChar decode_utf8(std::string_view text);

// The text with its letters A to Z all capital, or all small; every other
// byte, the accented letters of code page 437 among them, stays as it is.
std::string ascii_capitals(std::string_view text);
std::string ascii_small(std::string_view text);

}  // namespace pelixar

// Numbers as the pupil types and sees them: the print form of a single-precision
// value and the reader that turns the start of a typed line into a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

// The print form without its trailing blank: a blank or "-", then the digits.
// Whole numbers below ten million print all their digits; other values print
// at most seven significant digits, with an exponent when needed. Never longer
// than 14 characters.
std::string number_text(float value);

// number_text of a whole number, written into `out`, which has room for its
// at most 21 characters; returns how many it wrote. For texts built in place.
std::size_t write_whole_number_text(long value, char* out);

// number_text followed by one blank, as print_number writes it.
std::string print_form(float value);

// The value of the number at the start of text; 0 when there is none.
float number_value(std::string_view text);

// The value of text when the whole of it reads as a number (an empty text reads
// as 0); nullopt otherwise.
std::optional<float> whole_number_value(std::string_view text);

// A text of count copies of one character (no text for a count below 1).
std::string repeat_char(int count, std::uint8_t code);

}  // namespace pelixar

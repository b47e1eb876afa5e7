// Reading a typed line: the prompt, the echo with Backspace editing, and the
// rules that turn the typed line into a field or ask for it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

class Surface;
class Keyboard;

enum class QuestionMark { no, yes };

// The longest line the editor takes; further characters are ignored.
inline constexpr int max_typed_length = 80;

// The field a typed line gives, or nullopt when the line must be typed again:
// leading blanks, tabs and line feeds are skipped; a double-quoted field runs to
// the next double quote (or the end); otherwise the field runs to the first
// comma or the end, without trailing blanks. Anything but blanks after the field
// makes the line unreadable.
std::optional<std::string> parse_typed_line(std::string_view typed);

// Writes the prompt (and "? " when asked), reads one line with echo and
// Backspace editing, and returns its field. An unreadable line gets
// "Redo from start" on a new row, the prompt again and a new line.
std::string read_line(Surface& screen, Keyboard& keyboard, std::string_view prompt,
                      QuestionMark question_mark);

// As read_line, but the field must also read whole as a number; an empty line
// reads as 0.
float read_number(Surface& screen, Keyboard& keyboard, std::string_view prompt, QuestionMark question_mark);

}  // namespace pelixar

// Reading a typed line: the prompt, the echo with Backspace editing, and the
// rules that turn the typed line into a field or ask for it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/keyboard.hpp"

namespace pelixar {

class Surface;

enum class QuestionMark { no, yes };

// The longest line the editor takes; further characters are ignored.
inline constexpr int max_typed_length = 80;

// The line typed so far at a line wait, as its keys edit it: a character is
// added while the line is shorter than max_typed_length, Backspace takes the
// last one back, and Enter ends the line. The line editor keeps its line in
// one, and a frontend that shows the line elsewhere (a page's text field, for
// screen readers) can follow the keys it hands over with another.
class TypedLine {
public:
    enum class Edit { none, added, removed, ended };

    // What the key did to the line. After Enter the text is the ended line,
    // until the next key starts a new one.
    Edit apply(Key key);
    [[nodiscard]] const std::string& text() const { return text_; }
    // Enter ended the line, and no key has come since.
    [[nodiscard]] bool ended() const { return ended_; }

private:
    std::string text_;
    bool ended_ = false;
};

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

// The line reader on any keys: any bytes, Enter and Backspace, at any cursor
// position, after any prompt, for read_line and read_number. After every key
// the cursor is inside the grid; every result is the field the typed line
// gives by the parsing rules, and every line refused was unreadable.
//
// Input: a mode byte (bit 0 read_number, bit 1 question mark, bit 2 a wrap
// pending at the start), the start row and column, the prompt's length and
// bytes, then the keys: byte 10 is Enter, byte 8 Backspace, byte 255 makes the
// next byte a character whatever it is, any other byte is that character.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "screen/keyboard.hpp"
#include "screen/line_input.hpp"
#include "screen/numbers.hpp"
#include "screen/surface.hpp"

namespace {

using pelixar::fuzz::check;

// The field of a typed line as the parsing rules give it, written apart from
// the reader so that the two are compared: leading blanks, tabs and line feeds
// skipped; a quoted field up to the next quote; otherwise up to the first comma
// without trailing blanks; only blanks may follow.
std::optional<std::string> field_by_the_rules(std::string_view typed)
{
    std::size_t at = typed.find_first_not_of(" \t\n");
    if (at == std::string_view::npos) {
        return std::string{};
    }
    std::string field;
    std::string_view rest;
    if (typed[at] == '"') {
        const std::size_t close = typed.find('"', at + 1);
        field = std::string(
            typed.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1));
        rest = close == std::string_view::npos ? std::string_view{} : typed.substr(close + 1);
    } else {
        const std::size_t comma = typed.find(',', at);
        field = std::string(
            typed.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        while (!field.empty() && field.back() == ' ') {
            field.pop_back();
        }
        rest = comma == std::string_view::npos ? std::string_view{} : typed.substr(comma);
    }
    if (rest.find_first_not_of(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return field;
}

bool quoted(std::string_view typed)
{
    const std::size_t at = typed.find_first_not_of(" \t\n");
    return at != std::string_view::npos && typed[at] == '"';
}

// Feeds the keys, checks the cursor before each one, and keeps the lines
// typed as the editor holds them.
class FuzzKeyboard : public pelixar::Keyboard {
public:
    explicit FuzzKeyboard(std::vector<pelixar::Key> keys) : keys_(std::move(keys)) {}

    pelixar::Key next_key(const pelixar::Surface& screen) override
    {
        const pelixar::TextCursor cursor = screen.cursor();
        check(cursor.row >= 1 && cursor.row <= pelixar::text_rows, "cursor row inside the grid");
        check(cursor.column >= 1 && cursor.column <= pelixar::text_columns, "cursor column inside the grid");
        if (next_ == keys_.size()) {
            throw pelixar::KeysSpent{};
        }
        const pelixar::Key key = keys_[next_++];
        switch (key.kind) {
        case pelixar::Key::Kind::enter:
            lines.push_back(typing_);
            typing_.clear();
            break;
        case pelixar::Key::Kind::backspace:
            if (!typing_.empty()) {
                typing_.pop_back();
            }
            break;
        case pelixar::Key::Kind::character:
            if (typing_.size() < static_cast<std::size_t>(pelixar::max_typed_length)) {
                typing_.push_back(static_cast<char>(key.code));
            }
            break;
        }
        return key;
    }

    std::vector<std::string> lines;

private:
    std::vector<pelixar::Key> keys_;
    std::size_t next_ = 0;
    std::string typing_;
};

std::vector<pelixar::Key> keys_from(std::string_view bytes)
{
    std::vector<pelixar::Key> keys;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte == 255 && at + 1 < bytes.size()) {
            keys.push_back(pelixar::Key::character(static_cast<std::uint8_t>(bytes[++at])));
        } else if (byte == 10) {
            keys.push_back(pelixar::Key::enter());
        } else if (byte == 8) {
            keys.push_back(pelixar::Key::backspace());
        } else {
            keys.push_back(pelixar::Key::character(byte));
        }
    }
    return keys;
}

// The lines typed for one read: all but the last were refused, the last gave
// the result.
void check_read_line(const std::vector<std::string>& lines, const std::string& result)
{
    check(!lines.empty(), "a read ends with an Enter");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        check(!field_by_the_rules(lines[i]), "only an unreadable line is asked again");
    }
    const std::string& typed = lines.back();
    const std::optional<std::string> field = field_by_the_rules(typed);
    check(field.has_value(), "an unreadable line is not returned");
    check(*field == result, "the result is the field of the typed line");
    if (!quoted(typed)) {
        check(result.find_first_of(" \t\n") != 0, "no leading blank, tab or line feed unless quoted");
        check(result.empty() || result.back() != ' ', "no trailing blank unless quoted");
        check(result.find(',') == std::string::npos, "no comma unless quoted");
        check(pelixar::parse_typed_line(result) == result, "an unquoted result reads back as itself");
    }
}

void check_read_number(const std::vector<std::string>& lines, float result)
{
    check(!lines.empty(), "a read ends with an Enter");
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::optional<std::string> field = field_by_the_rules(lines[i]);
        check(!field || !pelixar::whole_number_value(*field), "only a line that is no number is asked again");
    }
    const std::optional<std::string> field = field_by_the_rules(lines.back());
    check(field.has_value(), "an unreadable line is not returned");
    const std::optional<float> value = pelixar::whole_number_value(*field);
    check(value.has_value(), "a field that is no number is not returned");
    check(!std::isnan(result), "a number read is never NaN");
    check(*value == result, "the result is the value of the typed field");
    if (field->find_first_not_of(' ') != std::string::npos) {
        check(pelixar::number_value(*field) == result, "a whole number reads the same from its start");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::uint8_t mode = data[0];
    const bool reads_number = (mode & 1U) != 0;
    const auto question_mark = (mode & 2U) != 0 ? pelixar::QuestionMark::yes : pelixar::QuestionMark::no;
    const std::size_t prompt_length = std::min<std::size_t>(data[3] % 100, size - 4);
    const std::string prompt(input.substr(4, prompt_length));

    FuzzKeyboard keyboard(keys_from(input.substr(4 + prompt_length)));
    const auto screen = std::make_unique<pelixar::Surface>();
    screen->clear_screen();
    screen->move_cursor(data[1] % pelixar::text_rows + 1, data[2] % pelixar::text_columns + 1);
    if ((mode & 4U) != 0) {
        screen->move_cursor(data[1] % pelixar::text_rows + 1, pelixar::text_columns);
        screen->put_char('x');
    }
    try {
        for (;;) {
            keyboard.lines.clear();
            if (reads_number) {
                const float result = pelixar::read_number(*screen, keyboard, prompt, question_mark);
                check_read_number(keyboard.lines, result);
            } else {
                const std::string result = pelixar::read_line(*screen, keyboard, prompt, question_mark);
                check_read_line(keyboard.lines, result);
            }
            check(screen->cursor().column == 1 && !screen->wrap_pending(),
                  "Enter leaves the cursor at column 1");
        }
    } catch (const pelixar::KeysSpent&) {
    }
    for (const pelixar::Colour c : screen->pixels()) {
        check(c <= 3, "every pixel holds a colour number 0 to 3");
    }
    return 0;
}

/*
 * Runs the whole program on keys prepared in advance and turns the outcome into text. A script is
 * first turned into a list of keys, which the keyboard hands to the lesson one at a time. The
 * program loop has no ordinary return, so a run stops by exception, and run_script turns that
 * exception into a status. The lesson stays in the result, so its state and its screen can be
 * described afterwards as lines of UTF-8.
 */
#include "lesson/scripted_run.hpp"

#include <charconv>

#include "lesson/start_up.hpp"
#include "screen/cp437.hpp"

namespace pelixar {

Key ScriptedKeyboard::next_key(const Surface& screen)
{
    // The observer runs before the check for spent keys, so it also sees the screen on which the
    // run stops: with 3 keys and a program that asks for a fourth, it is called 4 times.
    if (observer) {
        observer(screen);
    }
    if (next_ >= keys_.size()) {
        throw KeysSpent{};
    }
    return keys_[next_++];
}

namespace {

std::optional<Key> key_for_byte(std::uint8_t byte)
{
    switch (byte) {
    case '\n':
        return Key::enter();
    case '\b':
        return Key::backspace();
    case '\r':
        return std::nullopt;
    default:
        return Key::character(byte);
    }
}

}  // namespace

ParsedScript keys_from_script(std::string_view utf8)
{
    ParsedScript parsed;
    std::size_t position = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const DecodedChar c = decode_utf8(utf8.substr(at));
        ++position;
        // Control characters skip the table and keep their own value, because key_for_byte
        // recognises Enter, Backspace and the carriage return by those bytes.
        const auto byte = c.code_point < 0x20
                              ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c.code_point))
                              : unicode_to_cp437(c.code_point);
        // The position counts characters, not bytes, and includes skipped carriage returns: in
        // "aè€" the euro sign is reported at 3, although it starts at the fourth byte.
        if (!byte || c.code_point == 0xFFFD) {
            parsed.error = ScriptError{position, "character " + std::to_string(position) +
                                                     " of the script has no code page 437 form"};
            // The keys read so far are dropped, so that an error never comes with half a script.
            parsed.keys.clear();
            return parsed;
        }
        if (auto key = key_for_byte(*byte)) {
            parsed.keys.push_back(*key);
        }
        at += c.length;
    }
    return parsed;
}

std::vector<Key> keys_from_bytes(std::string_view bytes)
{
    std::vector<Key> keys;
    for (const char c : bytes) {
        if (auto key = key_for_byte(static_cast<std::uint8_t>(c))) {
            keys.push_back(*key);
        }
    }
    return keys;
}

ScriptedRun run_script(std::vector<Key> keys, std::function<void(const Surface&)> observer)
{
    ScriptedRun run;
    run.keyboard = std::make_unique<ScriptedKeyboard>(std::move(keys));
    run.keyboard->observer = std::move(observer);
    // The lesson is built on the keyboard object itself. Both are on the heap, so returning or
    // moving the run leaves their addresses as they were.
    run.lesson = std::make_unique<Lesson>(*run.keyboard);
    // Only these two exceptions count as a normal end of a run; any other passes through to the
    // caller and the run is lost.
    try {
        run_program(*run.lesson);
    } catch (const ProgramEnd&) {
        run.status = RunStatus::ended;
    } catch (const KeysSpent&) {
        run.status = RunStatus::waiting;
    }
    return run;
}

namespace {

std::string number_field(float value)
{
    char buffer[32];
    // to_chars writes no terminating zero, so the text is bounded by end. The shortest form of a
    // float fits well within 32 characters, which is why the error is not looked at.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return {buffer, end};
}

std::string text_field(const std::string& bytes)
{
    std::string quoted = "\"";
    // Quotes and backslashes are escaped after the conversion to UTF-8, so a"b is written as
    // "a\"b".
    for (const char c : cp437_to_utf8(bytes)) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace

std::string describe_state(const LessonState& s)
{
    std::string out;
    const auto number = [&out](const char* name, float value) {
        out += std::string(name) + "=" + number_field(value) + "\n";
    };
    const auto text = [&out](const std::string& name, const std::string& value) {
        out += name + "=" + text_field(value) + "\n";
    };
    text("answer", s.answer);
    number("answer_value", s.answer_value);
    number("answer_is_text", s.answer_is_text);
    number("expected_value", s.expected_value);
    text("expected_text", s.expected_text);
    number("demo_mode", s.demo_mode);
    number("points", s.points);
    number("errors", s.errors);
    number("menu_choice", s.menu_choice);
    number("figure_number", s.figure_number);
    number("label_row", s.label_row);
    number("label_column", s.label_column);
    // The names count from 1, so the element at index 0 is written as accepted_answers[1].
    for (std::size_t i = 0; i < s.accepted_answers.size(); ++i) {
        text("accepted_answers[" + std::to_string(i + 1) + "]", s.accepted_answers[i]);
    }
    text("demo_text", s.demo_text);
    number("composed_stage", s.composed_stage);
    number("board_left", s.board_left);
    number("cell_width", s.cell_width);
    number("board_cells", s.board_cells);
    number("row_top", s.row_top);
    text("expected_text_lower", s.expected_text_lower);
    text("expected_measure", s.expected_measure);
    number("angles_recognised", s.angles_recognised);
    number("fill_point_x", s.fill_point_x);
    number("fill_point_y", s.fill_point_y);
    return out;
}

std::string describe_text(const Surface& screen)
{
    std::string out;
    for (int row = 1; row <= text_rows; ++row) {
        const std::string bytes = screen.text_row(row);
        // Cells are converted one by one so that the code for an unreadable cell can be replaced
        // before the code page conversion sees it.
        for (const char c : bytes) {
            const auto code = static_cast<std::uint8_t>(c);
            // A blank cell reads as 32; an unmatched cell is shown as U+2592.
            out +=
                code == Surface::unreadable_cell ? std::string("\u2592") : cp437_to_utf8(std::string(1, c));
        }
        out += "\n";
    }
    return out;
}

}  // namespace pelixar

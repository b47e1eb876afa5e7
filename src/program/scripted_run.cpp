/*
 * Reads a script of keys, runs the whole program on it and describes the result as text.
 * ScriptReader checks the UTF-8 as it arrives and stores one code page 437 byte for each
 * character; the bytes become keys only when the lesson asks for them. run_script stacks the
 * keyboards, with the scripted one at the bottom, and runs the program until ProgramEnd or
 * KeysSpent stops it. The describe functions can then be used on the lesson that the run keeps.
 */
#include "program/scripted_run.hpp"

#include <charconv>
#include <memory>

#include "program/start_at.hpp"
#include "program/start_up.hpp"
#include "screen/cp437.hpp"
#include "voice/read_aloud.hpp"

namespace pelixar {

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

// Digits are filled in from the right over a row of zeros, so 0xA with 2 digits gives "0A"; a
// value too wide for the field would lose its highest digits.
std::string hex(unsigned value, int digits)
{
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto at = text.rbegin(); at != text.rend() && value != 0; ++at, value >>= 4U) {
        *at = "0123456789ABCDEF"[value & 0xFU];
    }
    return text;
}

}  // namespace

Key ScriptedKeyboard::next_key(const Surface& screen)
{
    // The observer is called once for each request, even the one that finds no key left, so it
    // sees the final screen too.
    if (observer) {
        observer(screen);
    }
    // The loop passes over bytes that give no key: "\r\n" yields a single Enter and adds 1 to
    // used_, not 2.
    while (!script_.empty()) {
        const auto byte = static_cast<std::uint8_t>(script_.front());
        script_.pop_front();
        if (const auto key = key_for_byte(byte)) {
            ++used_;
            return *key;
        }
    }
    throw KeysSpent{};
}

KeyScript keys_from_bytes(std::string_view bytes)
{
    return {bytes.begin(), bytes.end()};
}

bool ScriptReader::add(std::string_view bytes)
{
    while (!bytes.empty() && !error_) {
        if (!pending_.empty()) {
            // A character cut at the end of the last bytes, completed a byte at a time.
            pending_.push_back(bytes.front());
            bytes.remove_prefix(1);
            const DecodedChar c = decode_utf8(pending_);
            if (!c.cut_short) {
                take(c, pending_);
                pending_.clear();
            }
            continue;
        }
        // A character cut short is not yet an error, since the next piece may complete it: "è" is
        // the bytes C3 A8, and if a piece ends after C3, that byte waits in pending_ until A8
        // arrives. The copy is needed because the caller's bytes may be gone by then.
        const DecodedChar c = decode_utf8(bytes);
        if (c.cut_short) {
            pending_ = bytes;
            break;
        }
        take(c, bytes);
        bytes.remove_prefix(c.length);
    }
    return !error_;
}

// Bytes still pending can no longer be completed, so they are taken as they stand. The keys or the
// error are moved out, which is why finish needs an expiring reader and should be its last call.
ParsedScript ScriptReader::finish() &&
{
    if (!pending_.empty() && !error_) {
        take(decode_utf8(pending_), pending_);
    }
    if (error_) {
        return {{}, std::move(error_)};
    }
    return {std::move(keys_), std::nullopt};
}

// c is the character at the start of bytes.
void ScriptReader::take(DecodedChar c, std::string_view bytes)
{
    // The character is counted before it is checked and its bytes only after it is accepted, so on
    // failure characters_ is its position and bytes_ + 1 its first byte. In "aè€" the euro sign
    // fails as character 3 at byte 4.
    ++characters_;
    if (c.malformed()) {
        fail(ScriptError::Kind::not_utf8, "(byte " + std::to_string(bytes_ + 1) + ", 0x" +
                                              hex(static_cast<std::uint8_t>(bytes[0]), 2) + ") non è UTF-8");
        return;
    }
    // Control characters map to their own bytes: a line feed is Enter, 0x08 Backspace.
    const auto byte = unicode_to_cp437(c.code_point);
    if (!byte) {
        fail(ScriptError::Kind::no_code_page_437_form,
             "(U+" + hex(c.code_point, c.code_point > 0xFFFF ? 6 : 4) + ") non è nella code page 437");
        return;
    }
    // A carriage return is stored like any other byte and is skipped only when the keyboard reads
    // it.
    keys_.push_back(static_cast<char>(*byte));
    bytes_ += c.length;
}

void ScriptReader::fail(ScriptError::Kind kind, std::string what)
{
    error_ = ScriptError{kind, characters_, bytes_ + 1,
                         "il carattere " + std::to_string(characters_) + " " + std::move(what)};
    keys_.clear();
}

ParsedScript keys_from_script(std::string_view utf8)
{
    ScriptReader reader;
    // The result of add can be ignored, because finish returns the same error.
    reader.add(utf8);
    return std::move(reader).finish();
}

ScriptedRun run_script(KeyScript keys, std::function<void(const Surface&)> observer,
                       const RunSettings& settings)
{
    ScriptedRun run;
    run.keyboard = std::make_unique<ScriptedKeyboard>(std::move(keys));
    run.keyboard->observer = std::move(observer);
    // From here on keyboard points at the outermost layer so far, and each new layer wraps it. The
    // lesson asks the start layer, which asks the reader if there is one, which asks the scripted
    // keyboard. Opening keys are therefore not counted by keys_used and do not reach the observer.
    Keyboard* keyboard = run.keyboard.get();
    // The reader's own list, so that it stays valid wherever the run is moved.
    const auto said = std::make_shared<std::vector<std::string>>();
    if (settings.utterances == Utterances::kept) {
        run.reader = std::make_unique<ReadAloudKeyboard>(
            *run.keyboard, [said](const std::string& text) { said->push_back(text); });
        keyboard = run.reader.get();
    }
    run.start = std::make_unique<StartAtExercise>(*keyboard, settings.exercise);
    keyboard = run.start.get();
    run.lesson = std::make_unique<Lesson>(*keyboard);
    // This has to come before run_program, since the title screen prints the line.
    if (settings.author_line) {
        run.lesson->author_line = *settings.author_line;
    }
    try {
        run_program(*run.lesson);
    } catch (const ProgramEnd&) {
        run.status = RunStatus::ended;
        // The end arrives as an exception and not as a request for a key, so its utterance is
        // added here.
        if (settings.utterances == Utterances::kept) {
            said->emplace_back(end_utterance);
        }
    } catch (const KeysSpent&) {
        run.status = RunStatus::waiting;
    }
    // The reader's callback still shares the list after this move, so anything said later through
    // that reader would not appear in run.utterances.
    run.utterances = std::move(*said);
    return run;
}

namespace {

std::string number_field(float value)
{
    // The buffer is ample for the shortest form of a float, such as 0.1 or -1.1754944e-38, so
    // to_chars cannot run out of room.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    return {buffer, end};
}

std::string text_field(const std::string& bytes)
{
    std::string quoted = "\"";
    for (const char c : cp437_to_utf8(bytes)) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + "\"";
}

}  // namespace

// The fields are written in a fixed order, and a change to it or to a name changes the output for
// whoever compares it.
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
    return surface_text(screen);
}

}  // namespace pelixar

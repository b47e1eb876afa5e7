// Running the whole program on keys from a script: the core of the headless
// driver, the tests, the benchmarks and the soak.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lesson/lesson.hpp"
#include "screen/cp437.hpp"
#include "screen/keyboard.hpp"

namespace pelixar {

// A script of keys held compactly, one byte a key: a code page 437 byte is that
// character, except that a line feed is Enter, 0x08 Backspace and a carriage
// return is skipped. It is kept in blocks, so that a long script grows without
// being copied, and a key is made of its byte only when the program asks.
using KeyScript = std::deque<char>;

// Code page 437 bytes as a key script. Handy in tests.
KeyScript keys_from_bytes(std::string_view bytes);

// Keys from a script, one after another; KeysSpent when there are no more.
// An observer, when set, sees the lesson each time a key is asked for.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(KeyScript script) : script_(std::move(script)) {}
    Key next_key(const Surface& screen) override;

    std::function<void(const Surface&)> observer;
    [[nodiscard]] std::size_t keys_used() const { return used_; }

private:
    KeyScript script_;  // the keys still to come
    std::size_t used_ = 0;
};

// A script in UTF-8: each character is one key, its code page 437 byte (the
// control characters U+0000..U+001F are those bytes themselves), read as a
// KeyScript reads it. The first character that is not UTF-8, or that code page
// 437 lacks, makes the whole script an error.
struct ScriptError {
    enum class Kind { not_utf8, no_code_page_437_form };
    Kind kind = Kind::not_utf8;
    std::size_t position = 0;  // of the offending character, counted in characters from 1
    std::size_t byte = 0;      // where it starts, counted in bytes from 1
    std::string message;       // "il carattere 4 (byte 7, 0xFF) non è UTF-8"
};
struct ParsedScript {
    KeyScript keys;  // empty when there is an error
    std::optional<ScriptError> error;
};

// Reads a script as it arrives, in pieces of any size (a character may be cut
// between two pieces), in one pass that keeps only the key script. It looks at
// nothing after the first error, so a reader can stop reading there.
class ScriptReader {
public:
    // Takes the next bytes; false once the script has an error.
    bool add(std::string_view bytes);
    // The script or its error; a character cut short by the end is not UTF-8.
    ParsedScript finish() &&;

private:
    void take(DecodedChar c, std::string_view bytes);
    void fail(ScriptError::Kind kind, std::string what);

    KeyScript keys_;
    std::string pending_;  // the start of a character the next bytes complete
    std::size_t characters_ = 0;
    std::size_t bytes_ = 0;
    std::optional<ScriptError> error_;
};

// A whole script at once.
ParsedScript keys_from_script(std::string_view utf8);

enum class RunStatus { waiting, ended };

// Whether a run keeps what the voice would read aloud (read_aloud.hpp).
enum class Utterances { dropped, kept };

struct ScriptedRun {
    std::unique_ptr<ScriptedKeyboard> keyboard;
    std::unique_ptr<Keyboard> reader;  // reads the screen aloud, when utterances are kept
    std::unique_ptr<Keyboard> start;   // hands over the keys to the exercise the run starts at
    std::unique_ptr<Lesson> lesson;
    RunStatus status = RunStatus::waiting;
    std::vector<std::string> utterances;  // UTF-8, in the order they were made
};

// What a run may set besides its keys, as the command line does.
struct RunSettings {
    std::optional<std::string> author_line;  // code page 437; the build's line when not set
    Utterances utterances = Utterances::dropped;
    std::optional<int> exercise;  // the exercise to start at (start_at.hpp); the title when not set
};

// Runs the program from its title screen (or the exercise the settings name)
// until it ends or the keys are spent.
ScriptedRun run_script(KeyScript keys, std::function<void(const Surface&)> observer = {},
                       const RunSettings& settings = {});

// The lesson's state, one "name=value" a line: numbers in the shortest form
// that reads back the same, texts in double quotes as UTF-8.
std::string describe_state(const LessonState& state);

// The 25 text rows read back from the pixels as UTF-8 (surface_text).
std::string describe_text(const Surface& screen);

}  // namespace pelixar

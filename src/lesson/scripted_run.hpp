// Running the whole program on keys from a script: the core of the headless
// driver, the tests, the benchmarks and the soak.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson.hpp"
#include "screen/keyboard.hpp"

namespace pelixar {

// Keys from a script, one after another; KeysSpent when there are no more.
// An observer, when set, sees the lesson each time a key is asked for.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
    Key next_key(const Surface& screen) override;

    std::function<void(const Surface&)> observer;
    [[nodiscard]] std::size_t keys_used() const { return next_; }

private:
    std::vector<Key> keys_;
    std::size_t next_ = 0;
};

// A script in UTF-8: each character is one key in code page 437, a line feed
// is Enter, the byte 0x08 is Backspace and a carriage return is skipped.
struct ScriptError {
    std::size_t position = 0;  // of the offending character, counted in characters from 1
    std::string message;
};
struct ParsedScript {
    std::vector<Key> keys;
    std::optional<ScriptError> error;
};
ParsedScript keys_from_script(std::string_view utf8);

// Code page 437 bytes as keys: a line feed is Enter, 0x08 Backspace, a
// carriage return is skipped; other bytes are characters. Handy in tests.
std::vector<Key> keys_from_bytes(std::string_view bytes);

enum class RunStatus { waiting, ended };

struct ScriptedRun {
    std::unique_ptr<ScriptedKeyboard> keyboard;
    std::unique_ptr<Lesson> lesson;
    RunStatus status = RunStatus::waiting;
};

// Runs the program from its title screen until it ends or the keys are spent.
ScriptedRun run_script(std::vector<Key> keys, std::function<void(const Surface&)> observer = {});

// The lesson's state, one "name=value" a line: numbers in the shortest form
// that reads back the same, texts in double quotes as UTF-8.
std::string describe_state(const LessonState& state);

// The 25 text rows read back from the pixels as UTF-8, a cell that matches no
// glyph as U+2592, each row followed by a line feed.
std::string describe_text(const Surface& screen);

}  // namespace pelixar

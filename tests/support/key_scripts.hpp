// How the tests drive the program: the whole run on a script of keys, the
// keys that lead to each exercise and through its opening, and a part of the
// lesson run on its own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "program/scripted_run.hpp"

namespace pelixar::test_support {

// Runs the program on code page 437 bytes (a line feed is Enter, 0x08 Backspace).
ScriptedRun run_keys(std::string_view keys);

// `count` Enters.
std::string enters(int count);

// The keys that take the program from the title screen to the start of menu
// item `choice`, with demo mode on or off.
std::string to_exercise(int choice, bool demo = false);

// The Enters of a board's opening in the areas and in the bases and heights:
// the grid's wait and the waits after cuts 1 to 4 (none follows cut 5).
inline const std::string board_opening = "\n\n\n\n\n";

// From the title to piece `number` of the board exercise at menu item
// `exercise`, past the board's opening, with the keys `right_keys(earlier)`
// answering each earlier piece (counted from 1) right.
std::string to_board_piece(int exercise, int number, bool demo,
                           const std::function<std::string(int)>& right_keys);

// The first accepted text of each of the twelve coloured figures, in the order
// asked: the one demo mode shows.
inline constexpr std::array<std::string_view, 12> coloured_first_texts = {
    "tri", "tri", "ro", "tri", "QU", "tri", "tri", "TRAP", "TRAP", "TRAP", "TRAP", "TRAP"};

// The sentence demo mode writes on row 21 for coloured figure `number` (from 1).
std::string coloured_demo_sentence(int number);

// A part of the lesson run on its own, on a lesson of its own with the board
// settings of the start-up tail.
class LessonOnItsOwn {
public:
    enum class Outcome { returned, waiting, restarted, ended };

    explicit LessonOnItsOwn(std::string_view keys = "");

    template <typename Part> Outcome run(Part part)
    {
        try {
            part(lesson);
            return Outcome::returned;
        } catch (const KeysSpent&) {
            return Outcome::waiting;
        } catch (const RestartLesson&) {
            return Outcome::restarted;
        } catch (const ProgramEnd&) {
            return Outcome::ended;
        }
    }

    ScriptedKeyboard keyboard;
    Lesson lesson;
};

}  // namespace pelixar::test_support

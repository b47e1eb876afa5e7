// What the tests read off the screen and how they drive the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lesson/scripted_run.hpp"

namespace pelixar::testing {

// The help line on row 23, and the same row while a demo answer waits for Enter.
inline const std::string help_line = "* =inizio  - =uscita";
inline const std::string demo_wait_row = help_line + "    INVIO";

// One pixel of each cut of the board off the grid lines, with its colour, and
// (130, 84) on cut 5, which runs along a grid line.
struct CutPixel {
    int x, y, colour;
};
inline constexpr CutPixel cut_pixels[] = {
    {100, 76, 3}, {160, 92, 3}, {80, 76, 3}, {60, 123, 3}, {130, 84, 1}};

// Runs the program on code page 437 bytes (a line feed is Enter, 0x08 Backspace).
ScriptedRun run_keys(std::string_view keys);

// The text of a row read back from the pixels, columns first..last (both
// counted from 1, last included), as code page 437 bytes.
std::string text_at(const Surface& screen, int row, int first_column, int last_column);

// The whole row, with trailing blanks removed.
std::string row_text(const Surface& screen, int row);

// The keys that take the program from the title screen to the start of menu
// item `choice`, with demo mode on or off.
std::string to_exercise(int choice, bool demo = false);

// Counts the pixels of one colour inside a rectangle (both corners included).
int count_colour(const Surface& screen, int x1, int y1, int x2, int y2, int colour);

// Writes the surface as a PNG under the tests' picture folder; returns the path.
std::string save_picture(const Surface& screen, const std::string& name);

// Code page 437 bytes from UTF-8 text, for readable expectations ("giusto è").
std::string cp437(std::string_view utf8);

// One step of a scripted run: after the keys so far and these (UTF-8), the
// text (UTF-8) stands at (row, column) and the score is as given.
struct Step {
    std::string keys;
    int row;
    int column;
    std::string text;
    float points;
    float errors;
};
void run_steps(const std::string& start, const std::vector<Step>& steps);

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

}  // namespace pelixar::testing

// What the tests read off the screen and how they drive the program.
#pragma once

#include <string>
#include <string_view>

#include "lesson/scripted_run.hpp"

namespace pelixar::testing {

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

}  // namespace pelixar::testing

// GoogleTest checks of scripted runs that several test files share: a run
// checked step by step, the outcomes of lines typed at a numeric question,
// and pictures of the surface kept for a failing check.
#pragma once

#include <string>
#include <vector>

#include "screen/surface.hpp"

namespace pelixar::test_support {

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

// A numeric question as the pupil meets it.
struct NumericQuestionSeen {
    std::string keys;  // from the title to the question
    std::string row_21;
    TextCursor cursor;
    float points;  // before the answer
    float award;   // for a right answer
};

// A line typed at a numeric question and what it leads to: read again with
// nothing reported or counted; reported and counted as wrong (the points stay
// until the report's Enter wait); or scored.
struct AnswerCase {
    const char* typed;
    enum class Outcome { read_again, wrong, right } outcome;
    const char* report;  // row 20 after a wrong answer
};
using Outcome = AnswerCase::Outcome;

// Types the case's line at the question and checks its outcome; demo mode
// stays off.
void expect_outcome(const NumericQuestionSeen& q, const AnswerCase& c);

// Checks a board's opening with cuts 1 to `drawn` drawn: the grid (drawn
// first), the pixel of each cut (cut_pixels) drawn or not yet (cut 5 leaves
// its grid line magenta until then), and "INVIO" waiting on row 22 above the
// help line.
void expect_board_opening(const Surface& screen, int drawn);

// Writes the surface as a PNG under the tests' picture folder; returns the path.
std::string save_picture(const Surface& screen, const std::string& name);

}  // namespace pelixar::test_support

// The walk through the exercises that finds, at every question, which answers
// count. It runs each exercise on scripted keys from the title screen and, at
// every question, tries the answers the lesson's state holds there (the
// accepted figure names, the expected text and number, and their capital and
// small forms) plus one wrong answer, after which the state holds what the
// question expects. An answer counts when it makes no error and the program
// goes on; the walk goes on with the first one that counts. A question where
// "p" does not switch demo mode on takes no command words.
//
// At every question it also tries what a pupil types by mistake or in another
// form (an empty line, blanks around the answer, a comma, "0", a number in
// words, a unit after the number, an angle without "°", a whole figure name
// where a beginning is asked for, a name with only its first letter capital)
// and notes what each does.
//
// The program itself is the source, so nothing built on the walk can drift
// from it: the guide's rules and table of the answers (tools/answers_table)
// and the answers page of the worksheets all read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_state.hpp"

namespace pelixar {

// The lines tried at a question besides its answers.
enum class Probe {
    empty_line,      // ""
    leading_blank,   // " " and the answer
    trailing_blank,  // the answer and " "
    comma,           // the answer and ",5"
    zero,            // "0", where the answer is a number other than 0
    number_word,     // "tre", where the answer is a number
    with_unit,       // the answer and " quadretti", where it is a number
    without_degree,  // an angle's measure without its "°"
    full_name,       // the whole figure name, where a beginning of it counts
    capitalised,     // a word answer with only its first letter capital
};

// What a line typed at a question does.
enum class Outcome {
    counts,       // it is a right answer
    wrong,        // it counts an error
    asked_again,  // the question waits again, with no error
    redo,         // "Redo from start", and the question waits again, with no error
};

struct ProbeResult {
    Probe probe;
    std::string line;  // code page 437
    Outcome outcome;
};

struct WalkedQuestion {
    std::string question;              // as the pupil reads it, UTF-8, its rows joined by " · "
    std::vector<std::string> answers;  // code page 437, those that count; the walk goes on with the first
    bool scores = false;               // a right answer gains points
    bool takes_command_words = false;  // "*", "-", "p" and "no" work here
    LessonState state;                 // the lesson's state while the question waits
    std::string keys;                  // the keys from the start of the program to the question
    std::vector<ProbeResult> probes;   // the probes that apply here, in the order of Probe
};

struct WalkedExercise {
    int number = 0;
    std::string_view title;  // as the menu lists it
    std::vector<WalkedQuestion> questions;
    int waits_without_words = 0;  // Enter waits that take no command words
};

struct AnswerWalk {
    std::vector<WalkedExercise> exercises;  // the six of the menu, in its order
    std::string error;                      // why the walk stopped, when it did
};

// The wrong answer the walk tries at every question: no expected text or
// number is this.
inline constexpr std::string_view wrong_answer = "999";

// The walk through all six exercises, in demo mode off.
AnswerWalk walk_answers();

// The screen's 25 text rows (UTF-8) and the lesson's state after the keys.
struct ScreenAfter {
    std::vector<std::string> rows;
    LessonState state;
};
ScreenAfter screen_after(std::string_view keys);

}  // namespace pelixar

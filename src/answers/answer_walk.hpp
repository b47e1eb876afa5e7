// The walk through the exercises that finds, at every question, which answers
// count. It runs each exercise on scripted keys from the title screen and, at
// every question, tries the answers the lesson's state holds there (the
// accepted figure names, the expected text and number, and their capital and
// small forms) plus one wrong answer, after which the state holds what the
// question expects. An answer counts when it makes no error and the program
// goes on; the walk goes on with the first one that counts. A question where
// "p" does not switch demo mode on takes no command words.
//
// The program itself is the source, so nothing built on the walk can drift
// from it: the guide's table of the answers (tools/answers_table) and the
// answers page of the worksheets both read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lesson/lesson_state.hpp"

namespace pelixar {

struct WalkedQuestion {
    std::string question;              // as the pupil reads it, UTF-8, its rows joined by " · "
    std::vector<std::string> answers;  // code page 437, those that count; the walk goes on with the first
    bool scores = false;               // a right answer gains points
    bool takes_command_words = false;  // "*", "-", "p" and "no" work here
    LessonState state;                 // the lesson's state while the question waits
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

// The walk through all six exercises, in demo mode off.
AnswerWalk walk_answers();

}  // namespace pelixar

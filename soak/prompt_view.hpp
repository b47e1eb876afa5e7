// What the pupil sees when the program waits for a line: which kind of prompt
// it is, read off the screen and the lesson's state, and the lines that answer
// it right.
#pragma once

#include <string>
#include <vector>

#include "lesson/lesson.hpp"

namespace pelixar::soak {

enum class PromptKind {
    menu,           // "fai la tua scelta " at row 16
    demo_question,  // "demo           (s/n)" at row 14
    numeric_pause,  // the "invio" pause before the coloured figures: no command words
    enter_wait,     // any "INVIO" or "invio" wait
    question,       // a question whose right answers are known
    unknown,        // a prompt this view does not know
};

struct PromptView {
    PromptKind kind = PromptKind::unknown;
    // For a question, every line that answers it right, the one shown first.
    std::vector<std::string> right_answers;
};

PromptView look_at_prompt(const Lesson& lesson);

// True while the cursor waits where the menu prompt leaves it.
bool at_menu_prompt(const Surface& screen);

// True when the screen holds the menu and nothing else, as it does when the
// menu follows a cleared screen.
bool shows_fresh_menu(const Surface& screen);

}  // namespace pelixar::soak

// The tutor's keyboard in a web page, which is also its screen. next_key hands
// the page the surface's colour numbers, the four colours they stand for, the
// cell of the typing cursor and the score, then awaits the page's next key:
// the program is suspended (through Asyncify) until the pupil types, so the
// lesson runs unchanged on the page's single thread.
//
// The keys come from the page's input model (page_input.hpp), which the page
// script feeds with the pupil's events; the page is asked to wake the lesson
// once the model has queued a key.
#pragma once

#include "lesson/lesson_state.hpp"
#include "screen/keyboard.hpp"

namespace pelixar {

class PageKeyboard : public Keyboard {
public:
    // The score shown to the page comes from this state; it must outlive the
    // keyboard's use.
    void report_score_of(const LessonState& state) { state_ = &state; }

    Key next_key(const Surface& screen) override;
    // Scanning offers the line's answers as cells of their own.
    void offer(const LineOffer& line) override;

private:
    const LessonState* state_ = nullptr;
};

}  // namespace pelixar

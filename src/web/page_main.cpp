// The page's run: pelixar_run runs the whole program, from its title screen (or
// the exercise of ?esercizio=) to the command word "-", with the author line
// the page's address asks for (?autore=), reading its keys from the page's input model (page_input.cpp).
// The page may call pelixar_run again after it has returned, for a new run
// from the start. What the lesson would read aloud goes to the page's say(),
// which speaks it when the voice is on (web/voice.js).

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "lesson/author_text.hpp"
#include "lesson/lesson.hpp"
#include "program/start_at.hpp"
#include "program/start_up.hpp"
#include "voice/read_aloud.hpp"
#include "web/page_input.hpp"
#include "web/page_keyboard.hpp"
#include "web/page_reader.hpp"

// The page's host object is given to the module as Module.pelixarHost. An
// utterance said now stops what is being said; the others are queued.
EM_JS(void, say_on_page, (const char* utf8, int now),
      { Module["pelixarHost"].say(UTF8ToString(utf8), now != 0); });
// A warning in the browser's console (console.warn, with none of the
// formatting emscripten_log would bring into the page).
EM_JS(void, warn_on_page, (const char* utf8), { console.warn(UTF8ToString(utf8)); });

extern "C" {

// The exercise the UTF-8 text of ?esercizio= names, from 1 to 6; 0 when it
// names none, which the page refuses.
EMSCRIPTEN_KEEPALIVE int pelixar_exercise_named(const char* text)
{
    return pelixar::exercise_named(text).value_or(0);
}

// Returns when the program ends. The page calls it as an asynchronous
// function, since the program is suspended at every key wait. author_text is
// the UTF-8 text of ?autore=, or null without it; a text the author line's
// rule refuses leaves the build's line, with a warning in the console (the
// page asks pelixar_author_refusal first, and hands over no refused text).
// exercise is the one to start at, from 1 to 6, or 0 for the title screen.
EMSCRIPTEN_KEEPALIVE void pelixar_run(const char* author_text, int exercise)
{
    // Keys left from a run before are not this run's.
    pelixar::page_input().forget_keys();
    // F4 and "ascolta" read the typed line back in the voice's own words.
    pelixar::page_read_back() = pelixar::read_back_utterance;
    pelixar::PageKeyboard keyboard;
    pelixar::ScreenReaderKeyboard followed(keyboard);
    pelixar::ReadAloudKeyboard reader(followed,
                                      [](const std::string& text) { say_on_page(text.c_str(), 0); });
    std::optional<int> start_at;
    if (exercise >= pelixar::first_exercise && exercise <= pelixar::last_exercise) {
        start_at = exercise;
    }
    pelixar::StartAtExercise start(reader, start_at);
    const auto lesson = std::make_unique<pelixar::Lesson>(start);
    if (author_text != nullptr) {
        pelixar::AuthorLineCheck check = pelixar::check_author_line(author_text);
        if (check.line) {
            lesson->author_line = std::move(*check.line);
        } else {
            const std::string warning = "pelixar: ?autore= " + check.refusal;
            warn_on_page(warning.c_str());
        }
    }
    keyboard.report_score_of(lesson->state);
    try {
        pelixar::run_program(*lesson);
    } catch (const pelixar::ProgramEnd&) {
        // The command word "-": the page then says that the program has ended.
        say_on_page(std::string(pelixar::end_utterance).c_str(), 1);
    }
}
}

// The lesson: its state, the surface the pupil sees and the keyboard the pupil
// types on, passed to every lesson operation. The lesson continues at named
// entries of the start-up tail instead of returning into its callers.
#pragma once

#include <string>
#include <string_view>

#include "lesson/author_text.hpp"
#include "lesson/lesson_state.hpp"
#include "screen/keyboard.hpp"
#include "screen/line_input.hpp"
#include "screen/surface.hpp"
#include "screen/turtle.hpp"

namespace pelixar {

struct Lesson {
    explicit Lesson(Keyboard& keys) : keyboard(keys) {}

    LessonState state;
    Surface screen;
    // The turtle's steps, kept from fan to fan: every ray has the same length.
    TurtleSteps turtle_steps;
    Keyboard& keyboard;
    // The line under "AUTORE :" on the title screen, in code page 437: the
    // build's own, or one set for the run (--autore, ?autore=).
    std::string author_line = default_author_line();
};

// Where the run continues: the entries of the start-up tail, each leading to
// the main menu.
enum class Entry { start_lesson, restart_lesson, reset_lesson, run_main_menu };

// Thrown by the command word "*": the run continues at restart_lesson,
// abandoning everything in progress.
struct RestartLesson {};

// Stops the program at once.
[[noreturn]] void end_program(Lesson& lesson);

// read_line at the cursor into answer, the keyboard told first what the line
// offers.
void read_answer(Lesson& lesson, std::string_view prompt, const LineOffer& offer = {});

// move_cursor, then print_text.
void print_at(Lesson& lesson, int row, int column, std::string_view text, Ending ending = Ending::new_line);

// move_cursor, then print_number.
void print_number_at(Lesson& lesson, int row, int column, float value, Ending ending = Ending::new_line);

// The texts the lesson writes are code page 437 bytes; "è" is byte 138 and "°"
// byte 248. These build such texts from readable pieces.
inline constexpr char e_grave = static_cast<char>(138);
inline constexpr char degree_sign = static_cast<char>(248);

}  // namespace pelixar

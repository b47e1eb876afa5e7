/*
 * Drives the program from the title screen through one menu choice after another. The title runs
 * once; after it, each pass resets as much as its entry asks for, shows the menu, runs the chosen
 * exercise and takes the next entry from it. RestartLesson is handled here, whereas ProgramEnd and
 * KeysSpent pass through and end the run.
 */
#include "program/start_up.hpp"

#include "board/board.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "program/menu.hpp"
#include "screen/palette.hpp"

namespace pelixar {

namespace {

// The standard colour the background takes for the whole run.
constexpr int blue = 1;

}  // namespace

void show_title_screen(Lesson& lesson)
{
    Surface& screen = lesson.screen;
    screen.hide_key_line();
    screen.clear_screen();
    screen.set_screen_mode();
    screen.set_background_colour(blue);
    screen.fill_box(50, 10, 250, 50, colour::magenta);
    screen.fill_box(50, 85, 250, 100, colour::cyan);
    screen.fill_box(50, 125, 250, 140, colour::cyan);
    print_at(lesson, 4, 12, "PROGETTO  LUMIA");
    print_at(lesson, 8, 8, "DIDATTICA DELLA MATEMATICA");
    print_at(lesson, 10, 1, "AUTORE :");
    print_at(lesson, author_line_row, author_line_column, lesson.author_line);
    print_at(lesson, 18, 1, "P");
    show_help_line(lesson);
    read_enter_prompt(lesson, {answer_row, 25});
}

namespace {

void reset_board_settings(LessonState& state)
{
    // Later passes may find these fields changed by an exercise, so they are set again. Points and
    // errors are left alone.
    state.figure_number = 0;
    state.composed_stage = 0;
    state.board_left = board_left;
    state.cell_width = cell_width;
    state.row_top = board_top;
    state.board_cells = board_cells;
}

}  // namespace

// The steps fall through from the entry's own step to the menu.
Entry run_start_up_tail(Lesson& lesson, Entry entry)
{
    // A later entry skips the steps above it: reset_lesson sets the screen mode and the board but
    // not the key line, and run_main_menu goes straight to the menu, which clears the screen
    // itself.
    switch (entry) {
    case Entry::start_lesson:
        lesson.screen.hide_key_line();
        lesson.state.figure_number = 0;
        lesson.state.composed_stage = 0;
        [[fallthrough]];
    case Entry::restart_lesson:
        lesson.screen.clear_screen();
        [[fallthrough]];
    case Entry::reset_lesson:
        lesson.screen.set_screen_mode();
        reset_board_settings(lesson.state);
        [[fallthrough]];
    case Entry::run_main_menu:
        break;
    }
    return run_main_menu(lesson);
}

void run_program(Lesson& lesson)
{
    Entry entry = Entry::start_lesson;
    try {
        show_title_screen(lesson);
    } catch (const RestartLesson&) {
        // A restart at the title skips the start_lesson step and goes on to the menu.
        entry = Entry::restart_lesson;
    }
    // The loop has no break, which keeps the promise of [[noreturn]]: only an exception leaves it.
    for (;;) {
        try {
            entry = run_start_up_tail(lesson, entry);
        } catch (const RestartLesson&) {
            entry = Entry::restart_lesson;
        }
    }
}

}  // namespace pelixar

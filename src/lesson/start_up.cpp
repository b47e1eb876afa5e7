/*
 * Shows the title screen once, then loops over entries without end. Each pass runs the start-up
 * steps from the given entry down to the main menu, and the entry that comes back decides where
 * the next pass begins. A RestartLesson, from the title or from a pass, becomes the restart entry,
 * while any other exception ends the loop by leaving it.
 */
#include "lesson/start_up.hpp"

#include "author_line.hpp"
#include "lesson/menu.hpp"
#include "lesson/prompts.hpp"
#include "screen/cp437.hpp"

namespace pelixar {

std::string author_line()
{
    return utf8_to_cp437(author_line_utf8);
}

void show_title_screen(Lesson& lesson)
{
    Surface& screen = lesson.screen;
    screen.hide_key_line();
    screen.clear_screen();
    screen.set_screen_mode();
    screen.set_background_colour(1);
    screen.fill_box(50, 10, 250, 50, 2);
    screen.fill_box(50, 85, 250, 100, 1);
    screen.fill_box(50, 125, 250, 140, 1);
    print_at(lesson, 4, 12, "PROGETTO  LUMIA");
    print_at(lesson, 8, 8, "DIDATTICA DELLA MATEMATICA");
    print_at(lesson, 10, 1, "AUTORE :");
    print_at(lesson, 12, 10, author_line());
    print_at(lesson, 18, 1, "P");
    show_help_line(lesson);
    lesson.screen.move_cursor(21, 25);
    read_answer(lesson, "INVIO ");
    handle_command_word(lesson);
}

namespace {

void reset_board_settings(LessonState& state)
{
    // Only the figure, the stage and the board's measures go back to their starting values;
    // points, errors, the menu choice and the demo mode are not touched here.
    state.figure_number = 0;
    state.composed_stage = 0;
    state.board_left = 10;
    state.cell_width = 20;
    state.row_top = 20;
    state.board_cells = 8;
}

}  // namespace

// The steps fall through from the entry's own step to the menu.
Entry run_start_up_tail(Lesson& lesson, Entry entry)
{
    switch (entry) {
    case Entry::start_lesson:
        lesson.screen.hide_key_line();
        lesson.state.figure_number = 0;
        lesson.state.composed_stage = 0;
        [[fallthrough]];
    case Entry::restart_lesson:
        lesson.screen.clear_screen();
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
    // The title stands outside the loop, so a restart leads to the menu and does not show the
    // title again.
    try {
        show_title_screen(lesson);
    } catch (const RestartLesson&) {
        entry = Entry::restart_lesson;
    }
    for (;;) {
        try {
            // When the pass throws, nothing is assigned to entry, so the handler has to set it.
            entry = run_start_up_tail(lesson, entry);
        } catch (const RestartLesson&) {
            entry = Entry::restart_lesson;
        }
    }
}

}  // namespace pelixar

/*
 * Takes the pupil from the menu to an exercise in one pass: a number, then demo mode yes or no,
 * then the exercise, whose Entry says where the run continues. Both answers travel in the shared
 * state, and a command word typed at either prompt can leave by exception first.
 */
#include "lesson/menu.hpp"

#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "screen/numbers.hpp"

namespace pelixar {

Entry run_main_menu(Lesson& lesson)
{
    lesson.screen.clear_screen();
    ask_menu_choice(lesson);
    ask_demo_mode(lesson);
    lesson.screen.clear_screen();
    return dispatch_exercise(lesson);
}

namespace {

struct MenuLine {
    int row;
    const char* text;
};

constexpr MenuLine menu_lines[] = {
    {2, "nomi delle figure del PELIXAR------>1"},
    {4, "aree delle figure ------>2"},
    {6, "basi e altezze delle figure ------>3"},
    {8, "frazioni   ------>4"},
    {10, "angoli    ------>5"},
    {12, "nomi di tutte le figure ------>6"},
};

}  // namespace

void ask_menu_choice(Lesson& lesson)
{
    LessonState& state = lesson.state;
    // A value of 0 or one above 6, such as 7, draws the menu and asks again.
    do {
        for (const MenuLine& line : menu_lines) {
            print_at(lesson, line.row, 2, line.text);
        }
        // Erases the previous prompt and what was typed after it.
        print_at(lesson, 16, 5, repeat_char(25, ' '));
        show_help_line(lesson);
        read_number_answer(lesson, {16, 5}, "fai la tua scelta ", state.menu_choice);
    } while (state.menu_choice == 0 || state.menu_choice > 6);
}

void ask_demo_mode(Lesson& lesson)
{
    lesson.screen.clear_screen();
    read_at(lesson, {14, 2}, "demo           (s/n)");
    // Set after read_at has checked the command words, so "p" typed here still ends as 0, as does
    // an empty line.
    lesson.state.demo_mode = (lesson.state.answer == "s" || lesson.state.answer == "S") ? 1 : 0;
}

Entry dispatch_exercise(Lesson& lesson)
{
    const float choice = lesson.state.menu_choice;
    if (choice == 5) {
        return run_angles(lesson);
    }
    if (choice == 1) {
        return run_figure_names(lesson);
    }
    if (choice == 2) {
        return areas_exercise(lesson);
    }
    if (choice == 3) {
        return bases_exercise(lesson);
    }
    if (choice == 4) {
        return fractions_exercise(lesson);
    }
    if (choice == 6) {
        return run_all_figures(lesson);
    }
    // Catches what the menu loop lets through without a branch above, such as 2.5.
    return run_figure_names(lesson);
}

}  // namespace pelixar

#include "program/menu.hpp"

#include <array>
#include <cstddef>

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

// The menu's lines, each with the exercise its number starts.
struct MenuItem {
    int row;
    const char* text;
    Entry (*run)(Lesson&);
};

constexpr std::array<MenuItem, 6> menu_items = {{
    {2, "nomi delle figure del PELIXAR------>1", run_figure_names},
    {4, "aree delle figure ------>2", areas_exercise},
    {6, "basi e altezze delle figure ------>3", bases_exercise},
    {8, "frazioni   ------>4", fractions_exercise},
    {10, "angoli    ------>5", run_angles},
    {12, "nomi di tutte le figure ------>6", run_all_figures},
}};

}  // namespace

void ask_menu_choice(Lesson& lesson)
{
    LessonState& state = lesson.state;
    do {
        for (const MenuItem& item : menu_items) {
            print_at(lesson, item.row, 2, item.text);
        }
        // Erases the previous prompt and what was typed after it.
        print_at(lesson, 16, 5, repeat_char(25, ' '));
        show_help_line(lesson);
        read_number_answer(lesson, {16, 5}, "fai la tua scelta ", state.menu_choice,
                           {false, {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}}});
    } while (state.menu_choice == 0 || state.menu_choice > 6);
}

void ask_demo_mode(Lesson& lesson)
{
    lesson.screen.clear_screen();
    read_at(lesson, {14, 2}, "demo           (s/n)", {false, {{"s", "s"}, {"n", "n"}}});
    lesson.state.demo_mode = (lesson.state.answer == "s" || lesson.state.answer == "S") ? 1 : 0;
}

// A choice that passed the menu's check but names no exercise (a negative or
// fractional number) starts the first.
Entry dispatch_exercise(Lesson& lesson)
{
    for (std::size_t i = 0; i < menu_items.size(); ++i) {
        if (lesson.state.menu_choice == static_cast<float>(i + 1)) {
            return menu_items.at(i).run(lesson);
        }
    }
    return run_figure_names(lesson);
}

}  // namespace pelixar

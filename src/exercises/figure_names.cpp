// Menu item 1, names of the figures: the board is cut into its seven pieces
// line by line, then each numbered piece is named twice, first on the board
// with its grid and the list of the three names, then on the pieces alone. The
// exercise ends at start_lesson, which leads to the main menu.
#include <array>
#include <cstddef>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "exercises/figure_names.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/palette.hpp"

namespace pelixar {
namespace {

// The question about one piece, labelled at the piece's label cell.
struct FigureQuestion {
    int piece;
    // The first is the one demo mode and the right-answer panel show.
    std::array<const char*, 4> accepted_answers;
};

// The seven questions of a pass, in the order they are asked. The square's
// first answer is the small "quadrato", and the parallelogram lists its small
// letter before the capital.
constexpr std::array<FigureQuestion, 7> figure_table = {{
    {1, {"TRIANGOLO", "triangolo", "T", "t"}},
    {2, {"TRIANGOLO", "triangolo", "T", "t"}},
    {3, {"quadrato", "QUADRATO", "Q", "q"}},
    {4, {"ROMBOIDE", "romboide", "r", "R"}},
    {5, {"TRIANGOLO", "triangolo", "T", "t"}},
    {6, {"TRIANGOLO", "triangolo", "T", "t"}},
    {7, {"TRIANGOLO", "triangolo", "T", "t"}},
}};

// One pass: each piece gets its number on the board and is named; the labels
// stay, so after the pass all seven pieces carry their numbers. names are the
// names the screen lists, where it does.
void ask_figure_names(Lesson& lesson, const LineOffer& names)
{
    LessonState& state = lesson.state;
    for (const FigureQuestion& figure : figure_table) {
        for (std::size_t i = 0; i < figure.accepted_answers.size(); ++i) {
            state.accepted_answers.at(i) = figure.accepted_answers.at(i);
        }
        select_piece(state, piece_numbered(figure.piece));
        label_figure(lesson);
        ask_figure_name(lesson, names, piece_place(piece_numbered(figure.piece)));
    }
}

}  // namespace

Entry run_figure_names(Lesson& lesson)
{
    draw_grid(lesson, colour::magenta);
    wait_for_enter(lesson, wait_between_steps);
    draw_cuts_stepwise(lesson);
    wait_for_enter(lesson, wait_between_steps);
    for (std::size_t i = 0; i < figure_name_list.size(); ++i) {
        print_at(lesson, figure_name_list_row + (2 * static_cast<int>(i)), figure_name_list_column,
                 figure_name_list.at(i));
    }
    LineOffer listed;
    for (const std::string_view name : figure_name_list) {
        listed.answers.push_back({std::string(name), std::string(name)});
    }
    ask_figure_names(lesson, listed);

    // The second pass names the pieces without the grid and without the list.
    lesson.screen.clear_screen();
    draw_frame(lesson);
    draw_cuts_stepwise(lesson);
    ask_figure_names(lesson, {});

    return Entry::start_lesson;
}

}  // namespace pelixar

// Exercise 6, the names of all the figures: the cut board square with its ten
// lettered points, twelve figures listed by their vertex letters and named in
// full beside their labels, a numeric pause, and then the coloured-figure
// stage, which ends in the menu. A right name here scores nothing.
#include <array>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "exercises/all_figures.hpp"
#include "exercises/coloured_figures.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/numbers.hpp"

namespace pelixar {

namespace {

struct LabelledFigure {
    std::string_view label;
    int row;
    std::string_view capital_name;  // also shown by demo mode and by the right-answer panel
    std::string_view small_name;
};

constexpr std::array<LabelledFigure, 12> labelled_figures = {{
    {"ABCD", 6, "QUADRATO", "quadrato"},    // the whole board square
    {"ABD", 7, "TRIANGOLO", "triangolo"},   // half of the square
    {"ALD", 8, "TRIANGOLO", "triangolo"},   // large triangle
    {"ABL", 9, "TRIANGOLO", "triangolo"},   // large triangle
    {"BEIH", 10, "ROMBOIDE", "romboide"},   // parallelogram
    {"FEC", 11, "TRIANGOLO", "triangolo"},  // medium triangle
    {"GFIL", 12, "QUADRATO", "quadrato"},   // square piece
    {"DGF", 13, "TRIANGOLO", "triangolo"},  // small triangle
    {"HIL", 14, "TRIANGOLO", "triangolo"},  // small triangle
    {"BEFD", 15, "TRAPEZIO", "trapezio"},   // BEIH, HIL, GFIL and DGF
    {"BEIL", 16, "TRAPEZIO", "trapezio"},   // BEIH and HIL
    {"BEFG", 17, "TRAPEZIO", "trapezio"},   // BEIH, HIL and GFIL
}};

constexpr int labels_column = 25;

// 70 characters: the first 40 fill the answer row and the rest stand on the question row.
constexpr std::string_view naming_instruction =
    "SCRIVI I NOMI DELLE FIGURE :TRIANGOLO,   TRAPEZIO, ROMBOIDE , QUADRATO";

void show_figure_labels(Lesson& lesson)
{
    print_at(lesson, 3, labels_column, "LE FIGURE");
    for (const LabelledFigure& figure : labelled_figures) {
        print_at(lesson, figure.row, labels_column, figure.label);
    }
}

TextCursor answer_field(const Lesson& lesson)
{
    return {static_cast<int>(lesson.state.label_row), static_cast<int>(lesson.state.label_column)};
}

void move_to_answer_field(Lesson& lesson)
{
    lesson.screen.move_cursor(lesson.state.label_row, lesson.state.label_column);
}

void label_vertices(Lesson& lesson)
{
    for (const VertexLetter& vertex : vertex_letters) {
        print_at(lesson, vertex.row, vertex.column, vertex.letter);
    }
}

// "FIGURA A, B, D" for the label "ABD": the figure's letters one by one, with
// a pause between them, for the voice.
std::string figure_by_its_letters(std::string_view label)
{
    std::string words = "FIGURA ";
    for (std::size_t i = 0; i < label.size(); ++i) {
        words += i == 0 ? "" : ", ";
        words += label[i];
    }
    return words;
}

// One naming question at the answer field of the next label row; returns when
// the figure is named right or demo mode has written its name. The voice is
// told which figure is asked: on the screen only the answer field's place,
// beside its label, says so.
void ask_label_name(Lesson& lesson, const LabelledFigure& figure)
{
    const std::string_view capital_name = figure.capital_name;
    const std::string_view small_name = figure.small_name;
    LessonState& state = lesson.state;
    state.label_row += 1;
    print_at(lesson, answer_row, 1, naming_instruction);
    for (;;) {
        show_help_line(lesson);
        lesson.keyboard.announce(figure_by_its_letters(figure.label));
        read_at(lesson, answer_field(lesson), "",
                {false,
                 {{"TRIANGOLO", "TRIANGOLO"},
                  {"TRAPEZIO", "TRAPEZIO"},
                  {"ROMBOIDE", "ROMBOIDE"},
                  {"QUADRATO", "QUADRATO"}}});
        if (state.demo_mode == 1) {
            move_to_answer_field(lesson);
            lesson.screen.print_text(capital_name, Ending::new_line);
            return;
        }
        if (state.answer.empty()) {
            continue;
        }
        if (state.answer == capital_name || state.answer == small_name) {
            acknowledge_right_answer(lesson);
            return;
        }
        // 11 blanks reach column 40 and so erase the whole typed text.
        move_to_answer_field(lesson);
        lesson.screen.print_text(repeat_char(11, ' '), Ending::new_line);
        state.answer_is_text = 1;
        state.expected_text = capital_name;
        tell_right_answer_forms(lesson, {capital_name, small_name});
        report_wrong_answer(lesson);
        // The report cleared rows 20 to 22, and with them the letters C, D and F.
        label_vertices(lesson);
    }
}

}  // namespace

Entry run_all_figures(Lesson& lesson)
{
    lesson.screen.clear_screen();
    show_board(lesson);
    label_vertices(lesson);
    show_pieces(lesson);
    label_vertices(lesson);

    show_help_line(lesson);
    read_enter_prompt(lesson, question_start);

    show_figure_labels(lesson);

    lesson.state.label_row = 5;
    lesson.state.label_column = 30;
    for (const LabelledFigure& figure : labelled_figures) {
        ask_label_name(lesson, figure);
    }

    finish_figure_step(lesson);
    return run_coloured_figures(lesson);
}

}  // namespace pelixar

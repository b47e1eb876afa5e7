// Menu item 3, bases and heights: after the board is cut line by line, each of
// the seven pieces gets a base line and a height line drawn on a fresh board,
// and the pupil measures each in cell edges (linear units). A wrong answer asks
// the same question again; the exercise ends at the main menu.
#include <array>
#include <string>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "screen/numbers.hpp"

namespace pelixar {
namespace {

// The board positions the lines are written from: its left, right and centre
// x, its bottom, top and centre y.
constexpr int L = 10;  // board_left, as the start-up tail sets it
constexpr int R = L + 160;
constexpr int CX = L + 80;
constexpr int B = board_bottom;
constexpr int T = B - 128;
constexpr int CY = B - 64;

constexpr int base_colour = 3;
constexpr int height_colour = 1;

struct Line {
    BoardPoint from;
    BoardPoint to;
};

enum class Shape { other, square };

// A line to measure: its name, its end points, its direction, and the divisor
// of board_cells that gives its length.
struct MeasuredLine {
    const char* name;
    Line line;
    const char* direction;
    int divisor;
};

// The piece's number and the text cell where it is written.
struct PieceLabel {
    int figure_number;
    int row;
    int column;
};

struct PieceLines {
    PieceLabel label;
    MeasuredLine base;
    MeasuredLine height;
    Shape shape;
};

constexpr std::array<PieceLines, 7> piece_lines = {{
    {{1, 8, 3},
     {"BASE", {{L, T}, {L, B}}, "VERTICALE", 1},
     {"ALTEZZA", {{L, CY}, {CX, CY}}, "ORIZZONTALE", 2},
     Shape::other},
    {{2, 18, 6},
     {"BASE", {{L, B}, {CX, B}}, "ORIZZONTALE", 2},
     {"ALTEZZA", {{L + 40, B}, {L + 40, CY + 32}}, "VERTICALE", 4},
     Shape::other},
    {{3, 14, 11},
     {"DIAGONALE ORIZZONTALE", {{L + 40, CY + 32}, {CX + 40, CY + 32}}, "ORIZZONTALE", 2},
     {"DIAGONALE VERTICALE", {{CX, CY}, {CX, B}}, "VERTICALE", 2},
     Shape::square},
    {{4, 9, 18},
     {"BASE", {{R, T}, {R, CY}}, "VERTICALE", 2},
     {"ALTEZZA", {{CX + 40, CY}, {R, CY}}, "ORIZZONTALE", 4},
     Shape::other},
    {{5, 5, 8},
     {"BASE", {{L, T}, {R, T}}, "ORIZZONTALE", 1},
     {"ALTEZZA", {{CX, T}, {CX, CY}}, "VERTICALE", 2},
     Shape::other},
    {{6, 18, 18},
     {"BASE", {{CX, B}, {R, B}}, "ORIZZONTALE", 2},
     {"ALTEZZA", {{R, B}, {R, CY}}, "VERTICALE", 2},
     Shape::other},
    {{7, 11, 14},
     {"BASE", {{CX + 40, CY + 32}, {CX + 40, CY - 32}}, "VERTICALE", 2},
     {"ALTEZZA", {{CX, CY}, {CX + 40, CY}}, "ORIZZONTALE", 4},
     Shape::other},
}};

float expected_base(const Lesson& lesson, const PieceLines& piece)
{
    return lesson.state.board_cells / static_cast<float>(piece.base.divisor);
}

float expected_height(const Lesson& lesson, const PieceLines& piece)
{
    return lesson.state.board_cells / static_cast<float>(piece.height.divisor);
}

void draw(Lesson& lesson, const Line& line, int colour)
{
    lesson.screen.draw_line(line.from.x, line.from.y, line.to.x, line.to.y, colour);
}

void show_base_line(Lesson& lesson, const PieceLines& piece)
{
    print_at(lesson, 4, 24, "OSSERVA E LEGGI");
    // The square's base is named only in its question and stays drawn.
    if (piece.shape != Shape::square) {
        print_at(lesson, 6, 24, "LINEA ", Ending::stay);
        lesson.screen.print_text(piece.base.name, Ending::stay);
        print_at(lesson, 8, 24, piece.base.direction);
        draw(lesson, piece.base.line, 0);
    }
    wait_for_enter(lesson, 22, 5);
    draw(lesson, piece.base.line, base_colour);
}

void show_height_line(Lesson& lesson, const PieceLines& piece)
{
    draw(lesson, piece.height.line, 0);
    if (piece.shape != Shape::square) {
        print_at(lesson, 12, 24, "LINEA ", Ending::stay);
        lesson.screen.print_text(piece.height.name, Ending::stay);
        print_at(lesson, 14, 24, piece.height.direction);
    }
    wait_for_enter(lesson, 22, 5);
    draw(lesson, piece.height.line, height_colour);
}

// The question row: the name of the line and the figure number.
void write_question(Lesson& lesson, const char* line_name)
{
    print_at(lesson, 21, 1, line_name, Ending::stay);
    lesson.screen.print_text(" DELLA FIGURA ", Ending::stay);
    lesson.screen.print_number(lesson.state.figure_number, Ending::stay);
}

void read_measure(Lesson& lesson)
{
    show_help_line(lesson);
    lesson.screen.move_cursor(22, 1);
    read_answer(lesson, "NUMERO UNITA' LINEARI ? ");
    lesson.state.answer_value = number_value(lesson.state.answer);
    handle_command_word(lesson);
}

void show_demo_answer(Lesson& lesson)
{
    clear_text_line(lesson, 22);
    print_at(lesson, 22, 1, lesson.state.demo_text);
    wait_for_enter(lesson, 23, 25);
    clear_text_line(lesson, 22);
}

// Only an empty line is read again silently: "0" or a word is a wrong base.
void ask_base(Lesson& lesson, const PieceLines& piece)
{
    LessonState& state = lesson.state;
    const float expected = expected_base(lesson, piece);
    for (;;) {
        write_question(lesson, piece.base.name);
        state.demo_text = " MISURA " + number_text(expected) + repeat_char(6, ' ');
        do {
            read_measure(lesson);
            if (state.demo_mode == 1) {
                show_demo_answer(lesson);
                return;
            }
        } while (state.answer.empty());
        if (state.answer_value == expected) {
            award_points(lesson);
            clear_text_line(lesson, 22);
            return;
        }
        state.answer_is_text = 0;
        report_wrong_answer(lesson);
        clear_text_line(lesson, 22);
    }
}

// Every line whose number is 0 is read again silently; a wrong height shows
// the height line and its wait again before the question.
void ask_height(Lesson& lesson, const PieceLines& piece)
{
    LessonState& state = lesson.state;
    const float expected = expected_height(lesson, piece);
    for (;;) {
        show_height_line(lesson, piece);
        write_question(lesson, piece.height.name);
        state.demo_text = " MISURA " + number_text(expected);
        do {
            read_measure(lesson);
            if (state.demo_mode == 1) {
                show_demo_answer(lesson);
                return;
            }
        } while (state.answer_value == 0);
        if (state.answer_value == expected) {
            award_points(lesson);
            clear_text_line(lesson, 22);
            return;
        }
        state.answer_is_text = 0;
        state.expected_value = expected;
        report_wrong_answer(lesson);
        clear_text_line(lesson, 22);
    }
}

// One piece: its base line and question, then its height line and question.
// expected_value holds the expected base on entry.
void ask_base_and_height(Lesson& lesson, const PieceLines& piece)
{
    show_board(lesson);
    label_figure(lesson);
    show_base_line(lesson, piece);
    ask_base(lesson, piece);
    clear_text_line(lesson, 21);
    label_figure(lesson);
    ask_height(lesson, piece);
}

}  // namespace

Entry bases_exercise(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_grid(lesson, 2);
    wait_for_enter(lesson, 22, 5);
    draw_cuts_stepwise(lesson);
    LessonState& state = lesson.state;
    for (const PieceLines& piece : piece_lines) {
        state.figure_number = static_cast<float>(piece.label.figure_number);
        state.label_row = static_cast<float>(piece.label.row);
        state.label_column = static_cast<float>(piece.label.column);
        state.expected_value = expected_base(lesson, piece);
        ask_base_and_height(lesson, piece);
    }
    lesson.screen.clear_screen();
    return Entry::run_main_menu;
}

}  // namespace pelixar

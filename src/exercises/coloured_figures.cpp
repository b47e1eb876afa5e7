// The coloured-figure stage of exercise 6, entered after the naming stage or
// from the angles exercise: twelve figures of the white board square, the seven
// pieces and then five trapezoids whose inner cut lines are erased first, are
// painted one at a time and named by abbreviation. After the twelfth the run
// goes back to the menu with the score kept.
#include "exercises/coloured_figures.hpp"

#include <array>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/line_input.hpp"
#include "screen/numbers.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar {

namespace {

struct FigureStep {
    std::array<Segment, 5> extra_lines;
    int extra_line_count;
    Point fill_point;
    std::string_view text_1;  // shown by demo mode and by the right-answer panel
    std::string_view text_2;
};

// The lines a step draws after the white pieces, named by the letters of the
// points they join; G-F starts one pixel right of G, as the cut does. An erase
// draws its line in the background colour.
constexpr Segment line_b_d{point_b, point_d};
constexpr Segment line_g_f{one_pixel_right(point_g), point_f};
constexpr Segment line_i_l{point_i, point_l};
constexpr Segment line_f_e{point_f, point_e};
constexpr Segment erase_i_h = erased({point_i, point_h});
constexpr Segment erase_i_l = erased(line_i_l);
constexpr Segment erase_g_f = erased(line_g_f);

// The lines drawn again after an erase restore the border pixels the erased
// line shared with them, so every figure stays closed.
constexpr std::array<FigureStep, 12> figure_steps = {{
    {{}, 0, {40, 60}, "tri", "TRI"},                                                          // ALD
    {{}, 0, {100, 60}, "tri", "TRI"},                                                         // ABL
    {{}, 0, {150, 60}, "ro", "RO"},                                                           // BEIH
    {{}, 0, {150, 120}, "tri", "TRI"},                                                        // FEC
    {{}, 0, {100, 120}, "QU", "qu"},                                                          // GFIL
    {{}, 0, {40, 140}, "tri", "TRI"},                                                         // DGF
    {{}, 0, {100, 90}, "tri", "TRI"},                                                         // HIL
    {{{erase_i_h, line_b_d, line_g_f, line_i_l}}, 4, {100, 90}, "TRAP", "trap"},              // BEIL
    {{{erase_i_l, erase_i_h, line_b_d, line_g_f, line_f_e}}, 5, {100, 90}, "TRAP", "trap"},   // BEFG
    {{{erase_i_l, erase_i_h, erase_g_f, line_b_d, line_f_e}}, 5, {100, 90}, "TRAP", "trap"},  // BEFD
    {{{erase_i_l, erase_g_f, line_b_d, line_f_e}}, 4, {100, 90}, "TRAP", "trap"},             // DFIH
    {{{erase_g_f, line_b_d, line_f_e}}, 3, {100, 110}, "TRAP", "trap"},                       // DFIL
}};

// 27 blanks, "invio" and 44 blanks: the answer row blanked but for "invio" at
// columns 28 to 32, and the question row up to column 36.
const std::string pause_prompt = repeat_char(27, ' ') + "invio" + repeat_char(44, ' ');

// The lines of the seven pieces inside the white square, all white: the cuts,
// with cut 3 as I-A from I itself, and I-L. Every pixel the erase of I-L
// clears is drawn again by I-A, which passes through L.
constexpr std::array<Segment, 7> white_piece_lines = {{
    line_b_d,
    {point_e, point_f},
    erase_i_l,
    {point_i, point_a},
    line_i_l,
    line_g_f,
    {point_i, point_h},
}};

// The square and the lines of its seven pieces, all in white and without
// grid, with row_top at the value a drawn grid leaves.
void draw_white_pieces(Lesson& lesson)
{
    Surface& screen = lesson.screen;
    lesson.state.row_top = 132;
    screen.clear_screen();
    screen.draw_box(board_left, board_top, board_right, board_bottom, colour::white);
    for (const Segment& line : white_piece_lines) {
        draw_segment(screen, line);
    }
}

// clear_screen, the white pieces and the step's extra lines.
void draw_step_board(Lesson& lesson, const FigureStep& step)
{
    lesson.screen.clear_screen();
    draw_white_pieces(lesson);
    for (int n = 0; n < step.extra_line_count; ++n) {
        draw_segment(lesson.screen, step.extra_lines.at(static_cast<std::size_t>(n)));
    }
}

void fill_figure(Lesson& lesson, float x, float y)
{
    lesson.screen.plot_point(x, y, colour::magenta);
    lesson.screen.flood_fill(x, y, colour::magenta, colour::white);
}

// Where the painted figure lies on the board, from its own painted pixels,
// for the voice: "la figura colorata, in alto". No name is said.
std::string painted_place(const Surface& screen)
{
    long x_sum = 0;
    long y_sum = 0;
    long count = 0;
    for (int y = board_top; y <= board_bottom; ++y) {
        for (int x = board_left; x <= board_right; ++x) {
            if (screen.pixel(x, y) == colour::magenta) {
                x_sum += x - board_left;
                y_sum += y - board_top;
                ++count;
            }
        }
    }
    if (count == 0) {
        return {};
    }
    // The centre in cells, as sums over the board's 8 x 8 cells scaled to whole numbers.
    const auto u_sum = static_cast<int>(x_sum * board_cells / (count * cell_width));
    const auto v_sum = static_cast<int>(y_sum * board_cells / (count * cell_height));
    return "la figura colorata, " + board_region(u_sum, v_sum, board_cells);
}

void show_abbreviation_legend(Lesson& lesson)
{
    print_at(lesson, 4, 26, "TRI=TRIANGOLO");
    print_at(lesson, 6, 26, "QU =QUADRATO");
    print_at(lesson, 8, 26, "TRAP=TRAPEZIO");
    print_at(lesson, 10, 26, "RO=ROMBOIDE");
}

}  // namespace

void finish_figure_step(Lesson& lesson)
{
    if (lesson.state.composed_stage == 1) {
        show_abbreviation_legend(lesson);
        lesson.state.figure_number += 1;
        // The legend's full names, each typing its short form.
        ask_figure_name(
            lesson,
            {false, {{"TRIANGOLO", "tri"}, {"QUADRATO", "qu"}, {"TRAPEZIO", "trap"}, {"ROMBOIDE", "ro"}}},
            painted_place(lesson.screen));
        return;
    }
    lesson.screen.move_cursor(answer_start.row, answer_start.column);
    lesson.keyboard.offer(enter_wait_offer());
    read_number(lesson.screen, lesson.keyboard, pause_prompt, QuestionMark::no);
}

void draw_figure_step_board(Lesson& lesson, int step)
{
    draw_step_board(lesson, figure_steps.at(static_cast<std::size_t>(step - 1)));
}

Entry run_coloured_figures(Lesson& lesson)
{
    LessonState& state = lesson.state;
    state.composed_stage = 1;
    state.figure_number = 0;
    state.accepted_answers[2].clear();
    state.accepted_answers[3].clear();
    for (const FigureStep& step : figure_steps) {
        draw_step_board(lesson, step);
        state.fill_point_x = static_cast<float>(step.fill_point.x);
        state.fill_point_y = static_cast<float>(step.fill_point.y);
        fill_figure(lesson, state.fill_point_x, state.fill_point_y);
        state.accepted_answers[0] = step.text_1;
        state.accepted_answers[1] = step.text_2;
        finish_figure_step(lesson);
    }
    wait_for_enter(lesson, wait_beside_help);
    lesson.screen.clear_screen();
    return Entry::reset_lesson;
}

}  // namespace pelixar

// Exercise 5, the angles: on the cut board, 22 angles at the vertices of the
// pieces are marked one at a time by a coloured fan, and the pupil names each
// one's kind (R, A or O) and then its measure (90°, 45° or 135°). Every answer
// is judged through the shared prompts; the count of recognised kinds lives on
// across runs of the exercise. "f" or "F" at the measure question leaves for
// the coloured-figure stage.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "exercises/angles.hpp"
#include "exercises/exercises.hpp"
#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/numbers.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar {

namespace {

struct AngleKind {
    std::string_view expected_text;
    std::string_view expected_text_lower;
    std::string_view expected_measure;
};

// The measures end in the degree sign, code page 437 byte 248.
constexpr std::array<AngleKind, 3> angle_kinds = {{
    {"R", "r", "90\xF8"},
    {"A", "a", "45\xF8"},
    {"O", "o", "135\xF8"},
}};

constexpr const AngleKind& kind_of(AngleType kind)
{
    return angle_kinds.at(static_cast<std::size_t>(kind));
}

// Whether the pupil asked at the measure question for the coloured figures.
enum class MeasureOutcome { answered, coloured_figures };

const std::string kind_prompt = std::string("questo angolo ") + e_grave + "  R  *  A  * O ? ";
// Its first 40 characters fill the answer row, so the degrees are offered on the question row.
const std::string measure_prompt = std::string("questo angolo     misura") + repeat_char(16, ' ') + "90" +
                                   degree_sign + " * 45" + degree_sign + " * 135" + degree_sign + " ? ";

// Where the fan's angle stands, for the voice: its vertex by the corner or
// side of the big square, or by its place inside it, and the way the angle
// opens, from the middle of its two rays. No kind and no measure is said, and
// no word that sounds like a letter the pupil answers with ("a", "o").
std::string angle_place(const AngleQuestion& question)
{
    const int u = (question.vertex.x - board_left) / cell_width;
    const int v = (question.vertex.y - board_top) / cell_height;
    const bool side_across = u == 0 || u == board_cells;
    const bool side_down = v == 0 || v == board_cells;
    const std::string_view high_or_low = v == 0 ? "superiore" : "inferiore";
    const std::string_view left_or_right = u == 0 ? "sinistro" : "destro";
    std::string words = "angolo ";
    if (side_across && side_down) {
        words += std::string(high_or_low) + " " + std::string(left_or_right) + " del quadrato";
    } else if (side_across) {
        words += "nel mezzo del lato " + std::string(left_or_right) + " del quadrato";
    } else if (side_down) {
        words += "nel mezzo del lato " + std::string(high_or_low) + " del quadrato";
    } else if (2 * u == board_cells && 2 * v == board_cells) {
        words += "al centro del quadrato";
    } else {
        // Inside the square: its quarter, from the centre.
        words += std::string("dentro il quadrato, ") + (2 * v < board_cells ? "in alto" : "in basso") +
                 (2 * u < board_cells ? " verso sinistra" : " verso destra");
    }
    static constexpr std::array<std::string_view, 8> ways = {
        "in su",     "in su verso sinistra",   "verso sinistra", "in gi\x97 verso sinistra",
        "in gi\x97", "in gi\x97 verso destra", "verso destra",   "in su verso destra"};
    // Degrees counterclockwise from up, to the nearest of the eight ways.
    const long way = std::lround((question.first + question.last) / 2.0 / 45.0);
    return words + ", aperto " + std::string(ways.at(static_cast<std::size_t>(((way % 8) + 8) % 8)));
}

// The three measures the question lists, each with its degree sign.
LineOffer measures_offered()
{
    LineOffer offer;
    for (const char* measure : {"90", "45", "135"}) {
        const std::string typed = measure + std::string(1, degree_sign);
        offer.answers.push_back({typed, typed});
    }
    return offer;
}

void ask_angle_kind(Lesson& lesson, std::string_view place)
{
    LessonState& state = lesson.state;
    for (std::size_t i = 0; i < angle_kind_legend.size(); ++i) {
        print_at(lesson, angle_legend_row + (2 * static_cast<int>(i)), angle_legend_column,
                 angle_kind_legend.at(i));
    }
    for (;;) {
        show_help_line(lesson);
        lesson.keyboard.announce(place);
        read_at(lesson, answer_start, kind_prompt, {false, {{"R", "r"}, {"A", "a"}, {"O", "o"}}});
        if (state.demo_mode == 1) {
            clear_text_line(lesson, answer_row);
            print_at(lesson, answer_row, 1, std::string("questo angolo ") + e_grave + " ", Ending::stay);
            lesson.screen.print_text(state.expected_text, Ending::new_line);
            wait_for_enter(lesson, wait_beside_help);
            return;
        }
        if (state.answer == state.expected_text || state.answer == state.expected_text_lower) {
            award_points(lesson);
            clear_text_line(lesson, answer_row);
            state.angles_recognised += 1;
            print_number_at(lesson, 6, 26, state.angles_recognised);
            return;
        }
        state.answer_is_text = 1;
        tell_right_answer_forms(lesson, {state.expected_text, state.expected_text_lower});
        report_wrong_answer(lesson);
    }
}

// After a wrong measure expected_text holds the measure itself, which none of
// the three letters matches, so expected_measure keeps its value.
void work_out_expected_measure(LessonState& state)
{
    for (const AngleType kind : {AngleType::acute, AngleType::right, AngleType::obtuse}) {
        if (state.expected_text == kind_of(kind).expected_text) {
            state.expected_measure = kind_of(kind).expected_measure;
        }
    }
}

MeasureOutcome ask_angle_measure(Lesson& lesson, std::string_view place)
{
    LessonState& state = lesson.state;
    // Each padded to cover the kind legend of its row.
    print_at(lesson, angle_legend_row, angle_legend_column, std::string("  retto=90") + degree_sign + " ");
    print_at(lesson, angle_legend_row + 2, angle_legend_column, std::string(" acuto =45") + degree_sign);
    print_at(lesson, angle_legend_row + 4, angle_legend_column,
             std::string(" ottuso=135") + degree_sign + " ");
    for (;;) {
        show_help_line(lesson);
        lesson.keyboard.announce(place);
        read_at(lesson, answer_start, measure_prompt, measures_offered());
        work_out_expected_measure(state);
        if (state.answer == "f" || state.answer == "F") {
            return MeasureOutcome::coloured_figures;
        }
        if (state.demo_mode == 1) {
            clear_text_line(lesson, question_row);
            clear_text_line(lesson, answer_row);
            print_at(lesson, answer_row, 1, "Questo angolo     misura ", Ending::stay);
            lesson.screen.print_text(state.expected_measure, Ending::new_line);
            wait_for_enter(lesson, wait_beside_help);
            clear_text_line(lesson, question_row);
            return MeasureOutcome::answered;
        }
        if (state.answer.empty()) {
            continue;
        }
        if (state.answer == state.expected_measure) {
            award_points(lesson);
            clear_text_line(lesson, answer_row);
            clear_text_line(lesson, question_row);
            print_number_at(lesson, 6, 26, state.angles_recognised);
            return MeasureOutcome::answered;
        }
        state.answer_is_text = 1;
        state.expected_text = state.expected_measure;
        tell_right_answer_forms(lesson, {state.expected_measure});
        report_wrong_answer(lesson);
    }
}

MeasureOutcome ask_about_angle(Lesson& lesson, const AngleQuestion& question)
{
    const AngleKind& kind = kind_of(question.kind);
    const std::string place = angle_place(question);
    lesson.state.expected_text = kind.expected_text;
    lesson.state.expected_text_lower = kind.expected_text_lower;
    ask_angle_kind(lesson, place);
    return ask_angle_measure(lesson, place);
}

void close_angles(Lesson& lesson)
{
    // Columns 38 to 40 of the answer row are left as they are.
    print_at(lesson, answer_row, 1, repeat_char(37, ' '));
    read_enter_prompt(lesson, question_start);
    lesson.screen.clear_screen();
}

}  // namespace

void draw_angles_board(Lesson& lesson)
{
    Surface& screen = lesson.screen;
    draw_grid(lesson, colour::magenta);
    draw_frame(lesson);
    for (int cut = 1; cut <= 4; ++cut) {
        draw_cut(lesson, cut);
    }
    // Cut 5 one pixel right of where the later boards draw it.
    draw_segment(screen, {one_pixel_right(point_i), one_pixel_right(point_h), colour::cyan});
    // The upper-right half of cut 1, to just past the centre, again in cyan.
    draw_segment(screen, {point_b, {point_l.x - 2, point_l.y + 2}, colour::cyan});
    // A bar of one pixel's width from the centre up to y = 54.
    screen.fill_box(point_l.x, point_l.y, point_l.x, 54, colour::magenta);
}

namespace {

// The text "ta" + number_text(angle) + "nu10", put together in place: a fan
// draws up to 136 rays at a time.
class FanRay {
public:
    explicit FanRay(int angle)
    {
        text_[0] = 't';
        text_[1] = 'a';
        length_ = 2 + write_whole_number_text(angle, text_.data() + 2);
        for (const char c : {'n', 'u', '1', '0'}) {
            text_[length_++] = c;
        }
    }

    [[nodiscard]] std::string_view command() const { return {text_.data(), length_}; }

private:
    std::array<char, 32> text_{};
    std::size_t length_ = 0;
};

}  // namespace

// Each ray leaves the pen at the vertex, so the next point plotted starts the
// next ray from the same place.
void draw_angle_fan(Lesson& lesson, int x, int y, int first, int last, int colour)
{
    for (int angle = first; angle <= last; ++angle) {
        lesson.screen.plot_point(x, y, colour);
        lesson.screen.turtle_draw(FanRay(angle).command(), lesson.turtle_steps);
    }
}

Entry run_angles(Lesson& lesson)
{
    lesson.screen.clear_screen();
    draw_angles_board(lesson);
    for (std::size_t n = 0; n < angle_questions.size(); ++n) {
        const AngleQuestion& question = angle_questions.at(n);
        draw_angle_fan(lesson, question.vertex.x, question.vertex.y, question.first, question.last,
                       question.colour);
        if (ask_about_angle(lesson, question) == MeasureOutcome::coloured_figures) {
            return run_coloured_figures(lesson);
        }
        // The last fan stays in view for the closing wait.
        if (n + 1 < angle_questions.size()) {
            show_board(lesson);
        }
    }
    close_angles(lesson);
    return Entry::start_lesson;
}

}  // namespace pelixar

/*
 * Checks the angles exercise at two levels: the fan that marks an angle, drawn alone on an empty
 * screen, and the whole exercise played with typed keys. Expected pictures are not stored but
 * drawn here, by a plain rule of one ray for each degree over a board built step by step, and then
 * compared pixel by pixel with what the lesson shows. One table of the 22 angles feeds both sides:
 * its geometry gives the expected fan and its answers give the keys that lead to the next angle.
 * Each angle is asked twice, first for its kind and then for its measure, with 100 points for each
 * right answer, and the count of recognised angles goes up at the first of the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "board/board.hpp"
#include "exercises/angles.hpp"
#include "program/scripted_run.hpp"
#include "screen/numbers.hpp"
#include "support/key_scripts.hpp"
#include "support/run_checks.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// The degree sign and the accented letter are one byte each in code page 437 but two in UTF-8, so
// texts with them are converted before they are compared with the screen or typed as keys.
const std::string kind_question = cp437("questo angolo è  R  *  A  * O ?");
const std::string measure_question_top = "questo angolo     misura";
const std::string measure_question_bottom = cp437("90° * 45° * 135° ?");

// A lesson of its own to draw on, with no keys.
struct Drawing {
    // The members are built in the order they are declared: the keyboard first, because the lesson
    // is built on it, then the lesson, because screen refers to a part of it. The reference is
    // also why a Drawing is handed on by reference and not copied.
    Drawing() : keyboard(KeyScript{}), lesson(keyboard) {}
    ScriptedKeyboard keyboard;
    Lesson lesson;
    Surface& screen = lesson.screen;
};

// A ray's offset: held first as a whole multiple of 1/256, then made a whole
// pixel with halves going up.
int ray_offset(double exact)
{
    // The first rounding can decide the pixel. At 45 degrees the offset across is 8.4986, which
    // becomes 8.5 in 256ths and then 9, where rounding once would give 8. To the other side
    // -8.4986 becomes -8.5 and then -8, so a fan is one pixel wider on its right than on its left.
    const double in_256ths = std::floor(exact * 256 + 0.5) / 256;
    return static_cast<int>(std::floor(in_256ths + 0.5));
}

Point ray_end(Point vertex, int angle)
{
    // Angles count counterclockwise from straight up: 0 points up, 45 up and to the left, -45 up
    // and to the right. Both signs are negative because x grows to the right and y downwards.
    const double radians = angle * std::numbers::pi / 180;
    // A ray is 10 pixels long upwards; the factor 256/213 stretches it to about 12 across, for
    // pixels that are taller than they are wide.
    return {vertex.x + ray_offset(-10 * std::sin(radians) * 256 / 213),
            vertex.y + ray_offset(-10 * std::cos(radians))};
}

// The fan as the rule makes it: one straight ray for every whole degree.
void draw_rule_fan(Surface& screen, Point vertex, int first, int last, int colour)
{
    // Both edges are included, so a fan has last - first + 1 rays: from -45 to 45 that is 91.
    for (int angle = first; angle <= last; ++angle) {
        const Point end = ray_end(vertex, angle);
        screen.draw_line(vertex.x, vertex.y, end.x, end.y, colour);
    }
}

// A point as readable text, "(99,77)", for the messages of failed checks.
std::string where(Point p)
{
    std::string text = "(";
    text += std::to_string(p.x);
    text += ',';
    text += std::to_string(p.y);
    text += ')';
    return text;
}

// Counts the pixels whose colours differ in a rectangle that includes all four of its edges; both
// surfaces have to cover it.
int differing_pixels(const Surface& a, const Surface& b, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// A fan with numbers worked out beforehand, so that the tests do not lean on ray_end alone: an
// error in that helper would otherwise sit on both sides of the comparison.
struct FanCase {
    const char* kind;
    Point vertex;
    int first;
    int last;
    int colour;
    int rays;
    Point first_end;  // where the edge rays end, by the offsets listed for their directions
    Point last_end;
};

// The three sizes of angle in the exercise. The right angle shows the uneven rounding: from x = 90
// its ray at -45 degrees ends at 99, 9 pixels away, and its ray at 45 degrees at 82, only 8 away.
constexpr std::array<FanCase, 3> fan_cases = {{
    {"acute at I", {130, 116}, 0, 45, 1, 46, {130, 106}, {122, 109}},
    {"right at L", {90, 84}, -45, 45, 2, 91, {99, 77}, {82, 77}},
    {"obtuse at E", {170, 84}, 0, 135, 2, 136, {170, 74}, {162, 91}},
}};

// Compares the lesson's fan with the rule in several ways: the ends of its rays, the directions
// outside it, the whole screen, and the listed ends of the two edge rays.
TEST(AngleFan, DrawsOneRayForEveryWholeDegreeFromTheFirstToTheLast)
{
    for (const FanCase& fan : fan_cases) {
        Drawing drawing;
        draw_angle_fan(drawing.lesson, fan.vertex.x, fan.vertex.y, fan.first, fan.last, fan.colour);
        const Surface& s = drawing.screen;

        std::vector<Point> ends;
        int painted_rays = 0;
        for (int angle = fan.first; angle <= fan.last; ++angle) {
            const Point end = ray_end(fan.vertex, angle);
            ends.push_back(end);
            // Counts directions and not pixels, since neighbouring degrees often round to the same
            // end pixel; 46 degrees can therefore give 46 with fewer pixels painted.
            painted_rays += s.pixel(end.x, end.y) == fan.colour ? 1 : 0;
        }
        EXPECT_EQ(painted_rays, fan.rays) << fan.kind;

        // Beyond the edge rays the fan stops: a direction whose end pixel is
        // no ray's end of the fan stays unpainted.
        for (int angle = fan.first - 90; angle <= fan.last + 90; ++angle) {
            // Looks 90 degrees past each edge; the directions inside the fan have been counted
            // above.
            if (angle >= fan.first && angle <= fan.last) {
                continue;
            }
            const Point end = ray_end(fan.vertex, angle);
            // A direction just outside the edge may round to the same pixel as a ray inside it.
            // Such a pixel is painted rightly and has to be left out.
            if (std::find(ends.begin(), ends.end(), end) == ends.end()) {
                EXPECT_EQ(s.pixel(end.x, end.y), 0) << fan.kind << " at " << angle;
            }
        }

        Drawing rule;
        draw_rule_fan(rule.screen, fan.vertex, fan.first, fan.last, fan.colour);
        // Takes in the whole screen, so a stray pixel far from the fan counts as a difference as
        // well.
        EXPECT_EQ(differing_pixels(s, rule.screen, 0, 0, surface_width - 1, surface_height - 1), 0)
            << fan.kind;

        EXPECT_EQ(ends.front(), fan.first_end) << fan.kind << ": " << where(ends.front());
        EXPECT_EQ(ends.back(), fan.last_end) << fan.kind << ": " << where(ends.back());
        EXPECT_EQ(s.pixel(fan.first_end.x, fan.first_end.y), fan.colour) << fan.kind;
        EXPECT_EQ(s.pixel(fan.last_end.x, fan.last_end.y), fan.colour) << fan.kind;
        // The fan leaves the surface's last point at the vertex, where a later relative drawing
        // step would begin.
        EXPECT_EQ(s.last_point(), fan.vertex) << fan.kind << ": " << where(s.last_point());
    }
}

// Looks at the inside of the fan without using the rule's rays, so a gap between rays would show
// even if the rule itself had it.
TEST(AngleFan, PaintsASolidSectorBetweenItsEdgeRays)
{
    for (const FanCase& fan : fan_cases) {
        Drawing drawing;
        draw_angle_fan(drawing.lesson, fan.vertex.x, fan.vertex.y, fan.first, fan.last, fan.colour);
        const Surface& s = drawing.screen;
        EXPECT_EQ(s.pixel(fan.vertex.x, fan.vertex.y), fan.colour) << fan.kind;
        // Half way out along directions inside the angle, every fifth degree.
        for (int angle = fan.first + 2; angle <= fan.last - 2; angle += 5) {
            const double radians = angle * std::numbers::pi / 180;
            // Five pixels out is half of a ray, and 1.2 stands for 256/213, close enough at this
            // length.
            const int x = fan.vertex.x + static_cast<int>(std::lround(-5 * std::sin(radians) * 1.2));
            const int y = fan.vertex.y + static_cast<int>(std::lround(-5 * std::cos(radians)));
            EXPECT_EQ(s.pixel(x, y), fan.colour) << fan.kind << " at " << angle;
        }
        // Nothing on the far side of the vertex.
        const double away = ((fan.first + fan.last) / 2.0 + 180) * std::numbers::pi / 180;
        const int x = fan.vertex.x + static_cast<int>(std::lround(-5 * std::sin(away) * 1.2));
        const int y = fan.vertex.y + static_cast<int>(std::lround(-5 * std::cos(away)));
        EXPECT_EQ(s.pixel(x, y), 0) << fan.kind;
        // If the fan's colour is as frequent on the whole screen as in the box around the vertex,
        // none of it lies outside the box.
        EXPECT_EQ(count_colour(s, 0, 0, surface_width - 1, surface_height - 1, fan.colour),
                  count_colour(s, fan.vertex.x - 12, fan.vertex.y - 10, fan.vertex.x + 12, fan.vertex.y + 10,
                               fan.colour))
            << fan.kind << ": the fan reaches 12 pixels across and 10 up or down";
    }
}

// The 22 angles as the pupil meets them, with the answers that are right.
struct Angle {
    // One angle of the exercise: its vertex by letter and by pixel, its two edges in degrees, the
    // colour of its fan, and the two texts accepted for it.
    char vertex;
    Point at;
    int first;
    int last;
    int colour;
    const char* kind;
    const char* measure;  // UTF-8
};

// The order is the order of the questions and decides which keys reach which angle. In each row
// last - first is the measure itself, and directions may pass 180: 225 to 315 covers the same
// sector as -135 to -45. Angles that share an edge at a vertex have different colours, so their
// fans can be told apart.
constexpr std::array<Angle, 22> angles = {{
    {'L', {90, 84}, -45, 45, 2, "R", "90°"},     // 1
    {'L', {90, 84}, -135, -45, 1, "R", "90°"},   // 2
    {'L', {90, 84}, 45, 135, 1, "R", "90°"},     // 3
    {'L', {90, 84}, 135, 225, 2, "R", "90°"},    // 4
    {'I', {130, 116}, 45, 135, 2, "R", "90°"},   // 5
    {'I', {130, 116}, 0, 45, 1, "A", "45°"},     // 6
    {'I', {130, 116}, -45, 0, 2, "A", "45°"},    // 7
    {'G', {50, 116}, 135, 225, 2, "R", "90°"},   // 8
    {'G', {50, 116}, 225, 315, 1, "R", "90°"},   // 9
    {'D', {10, 148}, -90, -45, 2, "A", "45°"},   // 10
    {'D', {10, 148}, -45, 0, 1, "A", "45°"},     // 11
    {'A', {10, 20}, 180, 225, 2, "A", "45°"},    // 12
    {'B', {170, 20}, 90, 135, 2, "A", "45°"},    // 13
    {'B', {170, 20}, 135, 180, 1, "A", "45°"},   // 14
    {'E', {170, 84}, 0, 135, 2, "O", "135°"},    // 15
    {'E', {170, 84}, 135, 180, 1, "A", "45°"},   // 16
    {'C', {170, 148}, 0, 90, 2, "R", "90°"},     // 17
    {'F', {90, 148}, 45, 90, 1, "A", "45°"},     // 18
    {'F', {90, 148}, -45, 45, 2, "R", "90°"},    // 19
    {'F', {90, 148}, -90, -45, 1, "A", "45°"},   // 20
    {'H', {130, 52}, 135, 180, 1, "A", "45°"},   // 21
    {'H', {130, 52}, 180, 315, 2, "O", "135°"},  // 22
}};

// The opening board, step by step as the pupil sees it drawn.
void draw_opening_board(Drawing& d)
{
    draw_grid(d.lesson, 2);
    d.screen.draw_box(10, 20, 170, 148, 2);
    d.screen.draw_line(170, 20, 10, 148, 3);
    d.screen.draw_line(170, 84, 90, 148, 3);
    d.screen.draw_line(131, 116, 10, 20, 3);
    d.screen.draw_line(51, 116, 90, 148, 3);
    // Runs at x = 131, beside the grid line at 130 and not on it, which leaves that grid line in
    // view.
    d.screen.draw_line(131, 116, 131, 52, 1);
    d.screen.draw_line(170, 20, 88, 86, 1);
    // One pixel wide and 31 high, from the centre up to y = 54.
    d.screen.fill_box(90, 84, 90, 54, 2);
}

// The board with the fan of angle n (from 1) as it should show.
Surface expected_board(std::size_t n)
{
    Drawing d;
    // Set before anything is drawn, because the board's functions are handed the lesson and no
    // sizes. With a left edge of 10 and 8 cells of 20 pixels the right edge falls on 170, where
    // the frame and the vertices B, E and C are.
    d.lesson.state.board_left = 10;
    d.lesson.state.cell_width = 20;
    d.lesson.state.board_cells = 8;
    if (n == 1) {
        draw_opening_board(d);
    } else {
        show_board(d.lesson);
    }
    const Angle& angle = angles.at(n - 1);
    draw_rule_fan(d.screen, angle.at, angle.first, angle.last, angle.colour);
    // Returned as a copy, since the lesson that owns the surface ends with this function.
    return d.screen;
}

// The picture left of the legend column and between the score line and the
// question rows.
int board_differences(const Surface& shown, std::size_t n)
{
    // A character is 8 by 8 pixels: x up to 199 stops before column 26, where the legend and the
    // count stand, y from 8 leaves out row 1 with the score, and y up to 159 ends just above row
    // 21.
    return differing_pixels(shown, expected_board(n), 0, 8, 199, 159);
}

// Two lines for each angle, its kind and its measure, for the first `count` angles. With 0 it is
// empty, which leaves the exercise at its first question; more than 22 would make at() throw.
std::string right_answers(std::size_t count)
{
    std::string keys;
    for (std::size_t n = 0; n < count; ++n) {
        keys += std::string(angles.at(n).kind) + "\n" + cp437(angles.at(n).measure) + "\n";
    }
    return keys;
}

// Angle n (from 1) on its board, asked for its kind, after the angles before
// it were all answered right.
void expect_kind_question(const ScriptedRun& run, std::size_t n)
{
    const Surface& s = run.lesson->screen;
    // The count of angles finished before this one; as no mistake was made, it gives both the
    // score and the number recognised.
    const auto done = static_cast<float>(n - 1);
    EXPECT_EQ(board_differences(s, n), 0) << "angle " << n << " at " << angles.at(n - 1).vertex;
    EXPECT_EQ(row_text(s, 21), kind_question) << n;
    EXPECT_EQ(s.cursor(), (TextCursor{21, 33})) << n;
    EXPECT_EQ(text_at(s, 12, 26, 39), "r = retto     ") << n;
    EXPECT_EQ(text_at(s, 14, 26, 39), "a = acuto     ") << n;
    EXPECT_EQ(text_at(s, 16, 26, 39), "o = ottuso    ") << n;
    EXPECT_EQ(row_text(s, 23), help_line) << n;
    // Both answers of each earlier angle have been given, hence 200 apiece: angle 3 starts at 400
    // points.
    EXPECT_EQ(run.lesson->state.points, 200 * done) << n;
    EXPECT_EQ(run.lesson->state.angles_recognised, done) << n;
    EXPECT_EQ(run.lesson->state.errors, 0) << n;
    // A fresh board keeps no count and no score line until they are written again.
    if (n > 1) {
        EXPECT_EQ(text_at(s, 6, 26, 29), "    ") << n;
        EXPECT_EQ(row_text(s, 1), "") << n;
    }
}

// Angle n asked for its measure, right after its kind was typed right.
void expect_measure_question(const ScriptedRun& run, std::size_t n)
{
    const Surface& s = run.lesson->screen;
    // The earlier angles give 200 each and the kind just answered gives 100; for angle 22 that is
    // 4300.
    const float points = 200 * static_cast<float>(n - 1) + 100;
    const std::string count = print_form(static_cast<float>(n));
    // The printed number brings its own blanks, one in front in place of a sign and one behind: 22
    // takes the four columns from 26 to 29. The last column to read therefore follows from the
    // length of the text.
    EXPECT_EQ(text_at(s, 6, 26, 25 + static_cast<int>(count.size())), count) << n;
    const std::string score = "PUNTI " + print_form(points);
    EXPECT_EQ(text_at(s, 1, 20, 19 + static_cast<int>(score.size())), score) << n;
    EXPECT_EQ(row_text(s, 21), measure_question_top) << n;
    EXPECT_EQ(row_text(s, 22), measure_question_bottom) << n;
    EXPECT_EQ(s.cursor(), (TextCursor{22, 20})) << n;
    EXPECT_EQ(text_at(s, 12, 26, 39), cp437("  retto=90°   ")) << n;
    EXPECT_EQ(text_at(s, 14, 26, 39), cp437(" acuto =45°   ")) << n;
    EXPECT_EQ(text_at(s, 16, 26, 39), cp437(" ottuso=135°  ")) << n;
    EXPECT_EQ(run.lesson->state.points, points) << n;
    // The angle already counts as recognised here, with its measure still to be asked.
    EXPECT_EQ(run.lesson->state.angles_recognised, static_cast<float>(n)) << n;
}

// Every angle is reached by a new run from the title with all earlier answers typed again, so a
// failure at one angle says that the path up to it was followed.
TEST(AnglesExercise, APupilWhoAnswersAllTwentyTwoRightGainsTwoHundredAnAngleAndGoesBackToTheMenu)
{
    const std::string start = to_exercise(5);
    for (std::size_t n = 1; n <= angles.size(); ++n) {
        const std::string before = start + right_answers(n - 1);
        expect_kind_question(run_keys(before), n);
        expect_measure_question(run_keys(before + angles.at(n - 1).kind + "\n"), n);
    }

    // The closing wait, with the last fan still in view.
    const ScriptedRun closing = run_keys(start + right_answers(22));
    const Surface& c = closing.lesson->screen;
    EXPECT_EQ(board_differences(c, 22), 0);
    EXPECT_EQ(text_at(c, 6, 26, 29), print_form(22));
    EXPECT_EQ(text_at(c, 1, 20, 30), "PUNTI  4400");
    EXPECT_EQ(row_text(c, 21), "");
    EXPECT_EQ(row_text(c, 22), "INVIO");
    EXPECT_EQ(c.cursor(), (TextCursor{22, 7}));
    EXPECT_EQ(closing.lesson->state.points, 4400);
    EXPECT_EQ(closing.lesson->state.angles_recognised, 22);
    EXPECT_EQ(closing.lesson->state.errors, 0);

    const ScriptedRun menu = run_keys(start + right_answers(22) + "\n");
    EXPECT_EQ(row_text(menu.lesson->screen, 10), " angoli    ------>5");
    EXPECT_EQ(row_text(menu.lesson->screen, 16), "    fai la tua scelta");
    // No magenta is left where the board was, which shows that the menu has replaced the picture;
    // score and count are kept.
    EXPECT_EQ(count_colour(menu.lesson->screen, 0, 8, 199, 159, 2), 0);
    EXPECT_EQ(menu.lesson->state.points, 4400);
    EXPECT_EQ(menu.lesson->state.angles_recognised, 22);
}

TEST(AnglesExercise, AWrongKindAndAWrongMeasureAreReportedWithTheRightOneInThePanel)
{
    // Each step holds keys, a row, a column, the text expected there, and then the points and
    // errors. Empty keys type nothing and look at another spot of the same screen. The score
    // swings between 0 and -100: each mistake costs 100 when its panel appears, and the right
    // answer after it earns 100 back.
    run_steps(to_exercise(5), {
                                  {"A\n", 21, 1, "HAI SCRITTO A GUARDA MEGLIO ", 0, 1},
                                  {"", 22, 1, "INVIO ", 0, 1},
                                  {"\n", 18, 28, "giusto è", -100, 1},
                                  {"", 20, 28, "R ", -100, 1},
                                  {"", 21, 1, "                               INVIO", -100, 1},
                                  {"", 1, 1, "ERRORI  1 ", -100, 1},
                                  {"", 1, 20, "PUNTI -100 ", -100, 1},
                                  {"\n", 21, 1, "questo angolo è  R  *  A  * O ? ", -100, 1},
                                  {"", 18, 28, "            ", -100, 1},
                                  {"", 12, 26, "r = retto", -100, 1},
                                  {"R\n", 22, 1, "90° * 45° * 135° ? ", 0, 1},
                                  {"", 6, 26, " 1 ", 0, 1},
                                  {"45°\n", 21, 1, "HAI SCRITTO 45° GUARDA MEGLIO", 0, 2},
                                  {"\n", 18, 28, "giusto è", -100, 2},
                                  {"", 20, 28, "90° ", -100, 2},
                                  {"", 1, 1, "ERRORI  2 ", -100, 2},
                                  {"\n", 22, 1, "90° * 45° * 135° ? ", -100, 2},
                                  {"", 20, 28, "            ", -100, 2},
                                  {"", 12, 26, "  retto=90° ", -100, 2},
                                  {"90°\n", 21, 1, "questo angolo è  R  *  A  * O ? ", 0, 2},
                                  {"", 6, 26, "   ", 0, 2},
                              });
}

TEST(AnglesExercise, AfterAWrongMeasureTheExpectedMeasureIsKeptForTheNextTry)
{
    // Three Enters in all: one ends the wrong measure, one leaves the report for the panel, and
    // one returns to the question, where the state must still hold the right measure.
    const ScriptedRun run = run_keys(to_exercise(5) + "R\n" + cp437("45°\n\n\n"));
    EXPECT_EQ(run.lesson->state.expected_text, cp437("90°"));
    EXPECT_EQ(run.lesson->state.expected_measure, cp437("90°"));
    // The obtuse angle 15, after a wrong measure, still wants 135°.
    const std::string to_15 = to_exercise(5) + right_answers(14) + "O\n";
    const ScriptedRun obtuse = run_keys(to_15 + cp437("90°\n\n\n135°\n"));
    EXPECT_EQ(obtuse.lesson->state.errors, 1);
    // The first 14 angles give 2800, the kind adds 100, the wrong measure takes 100 and the right
    // one adds 100, which makes 2900.
    EXPECT_EQ(obtuse.lesson->state.points, 14 * 200 + 100);
    EXPECT_EQ(row_text(obtuse.lesson->screen, 21), kind_question);
    // The expected text has moved on to the kind of angle 16, an acute one.
    EXPECT_EQ(obtuse.lesson->state.expected_text, "A");
}

// A text for the first angle, whose right answers are R and 90°, and how it should be received.
struct TypedAnswer {
    const char* typed;  // UTF-8
    bool right;
    const char* report;  // row 21 after a wrong answer
};

// Blanks around the letter do not matter, anything else beside it does. An empty line counts as a
// wrong answer here and is reported with two blanks in a row, unlike at the measure question,
// where it is simply read again.
TEST(AnglesExercise, TheKindQuestionTakesOnlyTheCapitalOrTheSmallLetter)
{
    const std::vector<TypedAnswer> answers = {
        {"R", true, ""},
        {"r", true, ""},
        {"   r   ", true, ""},
        {"retto", false, "HAI SCRITTO retto GUARDA MEGLIO"},
        {"90", false, "HAI SCRITTO 90 GUARDA MEGLIO"},
        {"A", false, "HAI SCRITTO A GUARDA MEGLIO"},
        {"O", false, "HAI SCRITTO O GUARDA MEGLIO"},
        {"R.", false, "HAI SCRITTO R. GUARDA MEGLIO"},
        {"f", false, "HAI SCRITTO f GUARDA MEGLIO"},
        {"F", false, "HAI SCRITTO F GUARDA MEGLIO"},
        {"", false, "HAI SCRITTO  GUARDA MEGLIO"},
        {"no", false, "HAI SCRITTO no GUARDA MEGLIO"},
    };
    for (const TypedAnswer& a : answers) {
        const ScriptedRun run = run_keys(to_exercise(5) + cp437(a.typed) + "\n");
        const Surface& s = run.lesson->screen;
        if (a.right) {
            EXPECT_EQ(run.lesson->state.points, 100) << a.typed;
            EXPECT_EQ(run.lesson->state.angles_recognised, 1) << a.typed;
            EXPECT_EQ(row_text(s, 21), measure_question_top) << a.typed;
        } else {
            EXPECT_EQ(row_text(s, 21), cp437(a.report)) << a.typed;
            EXPECT_EQ(row_text(s, 22), "INVIO") << a.typed;
            EXPECT_EQ(run.lesson->state.errors, 1) << a.typed;
            // None of the wrong texts may have a side effect: "f" does not leave the exercise
            // here, and neither demo mode nor the menu's choice is changed.
            EXPECT_EQ(run.lesson->state.angles_recognised, 0) << a.typed;
            EXPECT_EQ(run.lesson->state.demo_mode, 0) << a.typed;
            EXPECT_EQ(run.lesson->state.menu_choice, 5) << a.typed;
        }
    }
}

// The number and its sign have to stand together: blanks around them are dropped, but "90 °" with
// a blank inside is wrong.
TEST(AnglesExercise, TheMeasureQuestionTakesOnlyTheDegreesWithTheirSign)
{
    const std::vector<TypedAnswer> answers = {
        {"90°", true, ""},
        {"  90°  ", true, ""},
        {"90", false, "HAI SCRITTO 90 GUARDA MEGLIO"},
        {"45°", false, "HAI SCRITTO 45° GUARDA MEGLIO"},
        {"135°", false, "HAI SCRITTO 135° GUARDA MEGLIO"},
        {"90 °", false, "HAI SCRITTO 90 ° GUARDA MEGLIO"},
        {"R", false, "HAI SCRITTO R GUARDA MEGLIO"},
        {"retto", false, "HAI SCRITTO retto GUARDA MEGLIO"},
    };
    for (const TypedAnswer& a : answers) {
        const ScriptedRun run = run_keys(to_exercise(5) + "R\n" + cp437(a.typed) + "\n");
        const Surface& s = run.lesson->screen;
        if (a.right) {
            EXPECT_EQ(run.lesson->state.points, 200) << a.typed;
            EXPECT_EQ(row_text(s, 21), kind_question) << a.typed;
        } else {
            EXPECT_EQ(row_text(s, 21), cp437(a.report)) << a.typed;
            EXPECT_EQ(row_text(s, 22), "INVIO") << a.typed;
            // Still the 100 points of the kind, because the loss waits for the Enter after the
            // report.
            EXPECT_EQ(run.lesson->state.points, 100) << a.typed;
            EXPECT_EQ(run.lesson->state.errors, 1) << a.typed;
        }
        // The same after a right and a wrong measure, since the count was raised by the kind.
        EXPECT_EQ(run.lesson->state.angles_recognised, 1) << a.typed;
    }
}

// The two lines, one empty and one of blanks, cost neither points nor an error and leave the
// question and its help line standing.
TEST(AnglesExercise, AnEmptyLineAtTheMeasureQuestionIsReadAgainWithoutAMessage)
{
    const ScriptedRun run = run_keys(to_exercise(5) + "R\n" + "\n" + "   \n");
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(row_text(s, 21), measure_question_top);
    EXPECT_EQ(row_text(s, 22), measure_question_bottom);
    EXPECT_EQ(row_text(s, 23), help_line);
    EXPECT_EQ(s.cursor(), (TextCursor{22, 20}));
    EXPECT_EQ(run.lesson->state.points, 100);
    EXPECT_EQ(run.lesson->state.errors, 0);
}

TEST(AnglesExercise, TheCountOfRecognisedAnglesGoesOnInALaterRunOfTheExercise)
{
    // From the menu back into the exercise.
    const std::string again = "5\nn\n";
    struct Case {
        const char* way_back;
        std::string keys;
        float count_before;
    };
    // The count before is 2 in the first case although one angle was finished, because the second
    // had its kind answered before "*" was typed.
    const std::vector<Case> cases = {
        // "*" at the measure question of angle 2, after two right kinds.
        {"star", to_exercise(5) + right_answers(1) + "R\n*\n" + again, 2},
        // A whole run, its closing wait, and the menu.
        {"closing", to_exercise(5) + right_answers(22) + "\n" + again, 22},
    };
    for (const Case& c : cases) {
        const ScriptedRun restarted = run_keys(c.keys);
        EXPECT_EQ(restarted.lesson->state.angles_recognised, c.count_before) << c.way_back;
        // The exercise itself starts over at angle 1 on the opening board; the recognised angles
        // are what carries on.
        EXPECT_EQ(board_differences(restarted.lesson->screen, 1), 0) << c.way_back;
        EXPECT_EQ(text_at(restarted.lesson->screen, 6, 26, 29), "    ") << c.way_back;

        const ScriptedRun counted = run_keys(c.keys + "r\n");
        // The count has no ceiling at the 22 angles: after a whole run the next right kind makes
        // it 23, and that number is printed.
        EXPECT_EQ(counted.lesson->state.angles_recognised, c.count_before + 1) << c.way_back;
        const std::string count = print_form(c.count_before + 1);
        EXPECT_EQ(text_at(counted.lesson->screen, 6, 26, 25 + static_cast<int>(count.size())), count)
            << c.way_back;

        // The right measure that follows adds nothing to it.
        const ScriptedRun measured = run_keys(c.keys + "r\n" + cp437("90°\n"));
        EXPECT_EQ(measured.lesson->state.angles_recognised, c.count_before + 1) << c.way_back;
    }
}

// The four Enters of an angle pass the kind question, the sentence with the kind, the measure
// question and the sentence with the measure. The points and the errors stay at 0 throughout.
TEST(AnglesExercise, InDemoModeEachAngleShowsItsKindAndMeasureAfterFourEnters)
{
    const std::string start = to_exercise(5, true);
    run_steps(start, {
                         {"", 21, 1, "questo angolo è  R  *  A  * O ? ", 0, 0},
                         {"\n", 21, 1, "questo angolo è R ", 0, 0},
                         {"", 23, 25, "INVIO ", 0, 0},
                         {"\n", 22, 1, "90° * 45° * 135° ? ", 0, 0},
                         {"", 23, 1, "* =inizio  - =uscita", 0, 0},
                         {"\n", 21, 1, "Questo angolo     misura 90° ", 0, 0},
                         {"", 22, 1, "                    ", 0, 0},
                         {"", 23, 25, "INVIO ", 0, 0},
                         {"\n", 21, 1, "questo angolo è  R  *  A  * O ? ", 0, 0},
                         {"", 6, 26, "   ", 0, 0},
                     });
    // Angle 6, the first acute one, and angle 15, the first obtuse one.
    const ScriptedRun acute = run_keys(start + enters(5 * 4 + 1));
    EXPECT_EQ(row_text(acute.lesson->screen, 21), cp437("questo angolo è A"));
    EXPECT_EQ(board_differences(acute.lesson->screen, 6), 0);
    const ScriptedRun obtuse = run_keys(start + enters(14 * 4 + 3));
    EXPECT_EQ(row_text(obtuse.lesson->screen, 21), cp437("Questo angolo     misura 135°"));

    // Typed answers are not judged: wrong ones cost nothing.
    const ScriptedRun typed = run_keys(start + "O\n\n" + "45\n\n");
    EXPECT_EQ(row_text(typed.lesson->screen, 21), kind_question);
    EXPECT_EQ(typed.lesson->state.errors, 0);

    const ScriptedRun closing = run_keys(start + enters(22 * 4));
    EXPECT_EQ(row_text(closing.lesson->screen, 22), "INVIO");
    EXPECT_EQ(board_differences(closing.lesson->screen, 22), 0);
    EXPECT_EQ(closing.lesson->state.points, 0);
    EXPECT_EQ(closing.lesson->state.errors, 0);
    // Angles shown by the program are not counted as recognised by the pupil.
    EXPECT_EQ(closing.lesson->state.angles_recognised, 0);

    const ScriptedRun menu = run_keys(start + enters(22 * 4 + 1));
    EXPECT_EQ(row_text(menu.lesson->screen, 16), "    fai la tua scelta");
}

TEST(AnglesExercise, DemoModeTurnsOnAtTheQuestionWherePIsTypedAndOffWithNo)
{
    // The question where "p" is typed is itself answered by the program, at once and without an
    // error.
    const ScriptedRun on = run_keys(to_exercise(5) + "p\n");
    EXPECT_EQ(row_text(on.lesson->screen, 21), cp437("questo angolo è R"));
    EXPECT_EQ(on.lesson->state.errors, 0);

    const ScriptedRun measure = run_keys(to_exercise(5) + "R\np\n");
    EXPECT_EQ(row_text(measure.lesson->screen, 21), cp437("Questo angolo     misura 90°"));
    // The 100 points earned for the kind before "p" stay.
    EXPECT_EQ(measure.lesson->state.points, 100);

    // The two Enters lead past the kind to the measure question in demo mode. There "no" switches
    // the mode off and is then judged as an ordinary answer, which makes it a mistake.
    const ScriptedRun off = run_keys(to_exercise(5, true) + "\n\n" + "no\n");
    EXPECT_EQ(row_text(off.lesson->screen, 21), "HAI SCRITTO no GUARDA MEGLIO");
    EXPECT_EQ(off.lesson->state.demo_mode, 0);
    EXPECT_EQ(off.lesson->state.errors, 1);
}

TEST(AnglesExercise, FAtTheMeasureQuestionLeavesForTheColouredFigures)
{
    for (const bool demo : {false, true}) {
        for (const char* f : {"f", "F"}) {
            // The way to the measure question differs: in demo mode two Enters pass the question
            // and its sentence, otherwise a right kind does it and brings the 100 points expected
            // below.
            const std::string kind = demo ? "\n\n" : "R\n";
            const ScriptedRun run = run_keys(to_exercise(5, demo) + kind + f + "\n");
            const Surface& s = run.lesson->screen;
            EXPECT_NE(row_text(s, 21), measure_question_top) << f << demo;
            EXPECT_NE(row_text(s, 21), kind_question) << f << demo;
            EXPECT_EQ(run.lesson->state.points, demo ? 0 : 100) << f << demo;
            EXPECT_EQ(run.lesson->state.errors, 0) << f << demo;
            EXPECT_EQ(text_at(s, 22, 1, 22), "LA FIGURA  1  E' UN ? ") << f << demo;
            EXPECT_GT(count_colour(s, 0, 0, surface_width - 1, surface_height - 1, 2), 0) << f << demo;
            // The second stage of exercise 6 is entered directly, at its first figure, without the
            // naming stage or the pause.
            EXPECT_EQ(run.lesson->state.composed_stage, 1) << f << demo;
        }
    }
}

// Tests the picture against counts taken by hand as well as against the drawn board, so that a
// mistake shared by the lesson and draw_opening_board does not pass.
TEST(AnglesBoard, AngleOneIsOnTheOpeningBoardAndTheOthersOnThePlainBoard)
{
    const ScriptedRun first = run_keys(to_exercise(5));
    const Surface& a = first.lesson->screen;
    EXPECT_EQ(board_differences(a, 1), 0);
    // Cut 5 one pixel right of the grid line x = 130, which stays magenta.
    EXPECT_EQ(count_colour(a, 131, 52, 131, 116, 1), 65);
    EXPECT_EQ(count_colour(a, 130, 53, 130, 115, 1), 0);
    // Rows 53 to 114 and no further: at row 115 the white cut that starts from (131,116) crosses x
    // = 130 and covers the grid line.
    EXPECT_EQ(count_colour(a, 130, 53, 130, 114, 2), 62);
    // The upper-right half of cut 1 in cyan: one cyan pixel in each column,
    // within a pixel of the line from (170,20) to (88,86).
    for (int x = 105; x <= 169; ++x) {
        // Cut 5 stands at x = 131 and brings cyan pixels of its own, so the columns beside the
        // crossing are not counted.
        if (x == 130 || x == 131) {
            continue;
        }
        // The line falls 66 pixels over 82 columns: at x = 150 that gives 20 + 20 * 66 / 82 =
        // 36.1, so row 36.
        const int on_line = static_cast<int>(std::lround(20 + (170.0 - x) * 66 / 82));
        EXPECT_EQ(count_colour(a, x, 20, x, 90, 1), 1) << x;
        EXPECT_EQ(count_colour(a, x, on_line - 1, x, on_line + 1, 1), 1) << x;
    }
    EXPECT_EQ(a.pixel(170, 20), 1);
    // The bar rising from the centre.
    EXPECT_EQ(count_colour(a, 90, 54, 90, 84, 2), 31);

    const ScriptedRun second = run_keys(to_exercise(5) + right_answers(1));
    const Surface& b = second.lesson->screen;
    EXPECT_EQ(board_differences(b, 2), 0);
    // On the plain board cut 5 is on the grid line itself and covers it, 65 pixels from row 52 to
    // row 116.
    EXPECT_EQ(count_colour(b, 130, 52, 130, 116, 1), 65);
    EXPECT_EQ(count_colour(b, 131, 52, 131, 116, 1), 0);
    for (int x = 105; x <= 169; ++x) {
        // Stops at row 51, just above the upper end of cut 5, so any cyan found here would be left
        // over from the opening board.
        EXPECT_EQ(count_colour(b, x, 20, x, 51, 1), 0) << x;
    }
    // Cut 1 is white all the way again.
    EXPECT_EQ(b.pixel(150, 36), 3);
    EXPECT_EQ(a.pixel(150, 36), 1);
}

}  // namespace
}  // namespace pelixar

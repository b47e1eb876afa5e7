/*
 * Drives the coloured-figure stage with scripted keys and checks what it leaves on the screen and
 * in the lesson state. A test builds a key string, often with right_names to get past the earlier
 * figures, and runs it in a Stage; the outcome tells whether the stage still waits for keys,
 * returned, restarted or ended. Where the screen in the middle of a run matters, a keyboard
 * observer picks it out by cursor position and figure number. The painted areas are checked
 * against corners and fractions listed here, using plain geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/coloured_figures.hpp"
#include "exercises/exercises.hpp"
#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/run_checks.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// The keys that name figures 1 to count right, each followed by the Enter of
// its confirmation.
std::string right_names(int count)
{
    std::string keys;
    for (int n = 0; n < count; ++n) {
        // The first Enter sends the name and the second takes the confirmation, so right_names(1)
        // is "tri", Enter, Enter, and the stage then asks figure 2. The index counts from 0 while
        // figures count from 1, and at() throws if count exceeds the table.
        keys += std::string(coloured_first_texts.at(static_cast<std::size_t>(n))) + "\n\n";
    }
    return keys;
}

// The coloured-figure stage on its own, on a lesson of its own.
struct Stage : LessonOnItsOwn {
    explicit Stage(std::string_view keys) : LessonOnItsOwn(keys) {}

    Outcome run()
    {
        // The base must be named, because this run() hides it. entry is set only when the stage
        // function returns; a run that stops inside it leaves entry as it was.
        return LessonOnItsOwn::run([this](Lesson& l) { entry = run_coloured_figures(l); });
    }

    std::optional<Entry> entry;
};

TEST(ColouredFigures, TheFirstFigureIsAskedBesideTheLegendOnTheWhiteSquare)
{
    // With no keys at all the run stops at the first question, so everything below is what the
    // pupil sees before typing.
    Stage stage("");
    EXPECT_EQ(stage.run(), Stage::Outcome::waiting);
    const Surface& s = stage.lesson.screen;
    const LessonState& state = stage.lesson.state;
    EXPECT_EQ(text_at(s, 4, 26, 40), "TRI=TRIANGOLO  ");
    EXPECT_EQ(text_at(s, 6, 26, 40), "QU =QUADRATO   ");
    EXPECT_EQ(text_at(s, 8, 26, 40), "TRAP=TRAPEZIO  ");
    EXPECT_EQ(text_at(s, 10, 26, 40), "RO=ROMBOIDE    ");
    EXPECT_EQ(row_text(s, 22), "LA FIGURA  1  E' UN ?");
    EXPECT_EQ(row_text(s, 23), help_line);
    EXPECT_EQ(s.cursor(), (TextCursor{22, 26}));
    EXPECT_EQ(state.composed_stage, 1);
    EXPECT_EQ(state.figure_number, 1);
    EXPECT_EQ(state.row_top, 132);
    // The point (40, 60) lies inside figure 1, ALD: at x = 40 the edge AL is at y = 44 and the
    // edge LD at y = 124.
    EXPECT_EQ(state.fill_point_x, 40);
    EXPECT_EQ(state.fill_point_y, 60);
    // The square, its cut lines and no grid, all in white; cut 5 is white too.
    EXPECT_EQ(s.pixel(10, 100), 3);
    // This pixel is halfway along the line from L to E.
    EXPECT_EQ(s.pixel(130, 84), 3);
    EXPECT_EQ(s.pixel(30, 140), 0) << "a grid line would stand at x = 30";
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 1), 0) << "nothing is cyan";
}

struct Corner {
    double x;
    double y;
};

// A figure as the pupil sees it painted: its corners in pixels, in order round
// the figure, and its area as a fraction of the board square.
struct PaintedFigure {
    const char* name;
    std::vector<Corner> corners;
    int numerator;
    int denominator;
};

constexpr Corner A{10, 20}, B{170, 20}, C{170, 148}, D{10, 148}, E{170, 84}, F{90, 148}, G{50, 116},
    H{130, 52}, I{130, 116}, L{90, 84};

// The order is that in which the stage asks the figures, since entry n is compared with the screen
// of question n + 1. Corners must follow the outline: an order that crosses itself would spoil
// both the area and the inside test.
const std::vector<PaintedFigure> painted_figures = {
    {"ALD", {A, L, D}, 1, 4},     {"ABL", {A, B, L}, 1, 4},      {"BEIH", {B, E, I, H}, 1, 8},
    {"FEC", {F, E, C}, 1, 8},     {"GFIL", {G, F, I, L}, 1, 8},  {"DGF", {D, G, F}, 1, 16},
    {"HIL", {H, I, L}, 1, 16},    {"BEIL", {B, E, I, L}, 3, 16}, {"BEFG", {B, E, F, G}, 5, 16},
    {"BEFD", {B, E, F, D}, 3, 8}, {"DFIH", {D, F, I, H}, 1, 4},  {"DFIL", {D, F, I, L}, 3, 16},
};

constexpr double board_area = 160.0 * 128.0;

// Each edge adds a cross product, and the sum is twice the signed area. For ALD the terms are
// -960, 12480 and -1280, which give 10240 and an area of 5120, a quarter of the board.
double shoelace_area(const std::vector<Corner>& corners)
{
    double twice = 0;
    for (std::size_t n = 0; n < corners.size(); ++n) {
        const Corner p = corners[n];
        const Corner q = corners[(n + 1) % corners.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    // The sign depends on which way round the corners are listed: ALD gives a positive sum, GFIL
    // gives -5120.
    return std::abs(twice) / 2;
}

double distance_to_segment(Corner p, Corner a, Corner b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // t is how far along the edge the nearest point lies, clamped so that it stays between the
    // ends. From (0, 148) to the edge DF it comes out at -0.125, becomes 0, and the distance is
    // 10, measured to D. The ends must differ, or the division is by zero.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance_to_boundary(Corner p, const std::vector<Corner>& corners)
{
    // Larger than any distance on the screen, so the first edge replaces it.
    double nearest = 1e9;
    for (std::size_t n = 0; n < corners.size(); ++n) {
        nearest = std::min(nearest, distance_to_segment(p, corners[n], corners[(n + 1) % corners.size()]));
    }
    return nearest;
}

// Every figure is convex, so a point is inside when it lies on the same side
// of every edge.
bool inside_or_on(Corner p, const std::vector<Corner>& corners)
{
    bool any_positive = false;
    bool any_negative = false;
    for (std::size_t n = 0; n < corners.size(); ++n) {
        const Corner a = corners[n];
        const Corner b = corners[(n + 1) % corners.size()];
        // A point on the line of an edge gives 0 and sets neither flag, so the outline counts as
        // inside. Testing for mixed signs, not for one given sign, lets corners be listed either
        // way round.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        any_positive = any_positive || cross > 0;
        any_negative = any_negative || cross < 0;
    }
    return !(any_positive && any_negative);
}

// Copies of the screen as each figure's question waits for its first key.
std::vector<Surface> screens_of_the_twelve_questions()
{
    Stage stage(right_names(12));
    std::vector<Surface> screens;
    stage.keyboard.observer = [&](const Surface& s) {
        const auto asked = static_cast<std::size_t>(stage.lesson.state.figure_number);
        // The cursor position singles out the wait at the question, and the count keeps one copy
        // per figure: once three screens are held, only figure 4 can add another. push_back stores
        // a copy, which is needed because the stage goes on drawing on its screen.
        if (s.cursor() == TextCursor{22, 26} && asked == screens.size() + 1) {
            screens.push_back(s);
        }
    };
    stage.run();
    return screens;
}

TEST(ColouredFigures, EachFillPaintsItsWholeFigureAndNothingElse)
{
    const std::vector<Surface> screens = screens_of_the_twelve_questions();
    // The loop indexes screens by figure, so a missing one must stop the test here.
    ASSERT_EQ(screens.size(), 12U);
    for (std::size_t n = 0; n < painted_figures.size(); ++n) {
        const PaintedFigure& figure = painted_figures[n];
        const Surface& s = screens[n];
        SCOPED_TRACE(figure.name);
        const double area = shoelace_area(figure.corners);
        // Exact comparison is sound: the corners are whole numbers, so no step rounds.
        EXPECT_EQ(area * figure.denominator, board_area * figure.numerator);

        // The white lines that close a figure stand up to half a pixel off its
        // edges, on either side, and G-F starts a pixel right of G: a pixel of
        // tolerance at the edges.
        int painted = 0;
        int painted_outside = 0;
        int unpainted_inside = 0;
        int deep_inside = 0;
        int within_tolerance = 0;
        int closed = 0;
        for (int y = 0; y < surface_height; ++y) {
            for (int x = 0; x < surface_width; ++x) {
                const Corner p{static_cast<double>(x), static_cast<double>(y)};
                const bool in = inside_or_on(p, figure.corners);
                const double to_edge = distance_to_boundary(p, figure.corners);
                const bool magenta = s.pixel(x, y) == 2;
                // Pixels fall into three groups: deep ones must be painted, those not near must
                // not be, and those within a pixel of the edge may go either way.
                const bool deep = in && to_edge > 1;
                const bool near = in || to_edge <= 1;
                painted += magenta ? 1 : 0;
                painted_outside += magenta && !near ? 1 : 0;
                unpainted_inside += deep && !magenta ? 1 : 0;
                deep_inside += deep ? 1 : 0;
                within_tolerance += near ? 1 : 0;
                closed += in ? 1 : 0;
            }
        }
        EXPECT_EQ(painted_outside, 0);
        EXPECT_EQ(unpainted_inside, 0);
        // This bound and the next follow from the two zero counts above. The one against closed is
        // stricter: single pixels may stray over the edge, but the total may not exceed the pixels
        // in or on the outline.
        EXPECT_GE(painted, deep_inside);
        EXPECT_LE(painted, within_tolerance);
        EXPECT_LE(painted, closed);
        // Within one cell of the figure's area.
        EXPECT_NEAR(painted, area, 20 * 16);
        // A picture is saved only when a pixel is wrong, not when the totals alone are off.
        if (painted_outside != 0 || unpainted_inside != 0) {
            ADD_FAILURE() << "see " << save_picture(s, std::string("coloured_figure_") + figure.name);
        }
    }
}

struct TypedName {
    int figure;
    const char* typed;
    bool right;
};

// Each figure takes exactly the two texts of its step, case included.
constexpr TypedName typed_names[] = {
    {1, "tri", true},       {1, "TRI", true},   {1, "TRIANGOLO", false}, {1, "triangolo", false},
    {1, "Tri", false},      {1, "T", false},    {1, "t", false},         {2, "TRI", true},
    {2, "tri", true},       {3, "ro", true},    {3, "RO", true},         {3, "Ro", false},
    {3, "ROMBOIDE", false}, {3, "tri", false},  {4, "tri", true},        {4, "TRI", true},
    {5, "QU", true},        {5, "qu", true},    {5, "Qu", false},        {5, "QUADRATO", false},
    {5, "tri", false},      {6, "TRI", true},   {7, "tri", true},        {7, "TRAP", false},
    {8, "TRAP", true},      {8, "trap", true},  {8, "Trap", false},      {8, "TRAPEZIO", false},
    {9, "trap", true},      {10, "TRAP", true}, {11, "trap", true},      {12, "TRAP", true},
    {12, "tri", false},     {12, "RO", false},
};

TEST(ColouredFigures, EachFigureTakesOnlyItsOwnTwoAbbreviations)
{
    for (const TypedName& name : typed_names) {
        // One Enter only, so the run stops right after the answer is judged and before its panel
        // is taken.
        Stage stage(right_names(name.figure - 1) + name.typed + "\n");
        EXPECT_EQ(stage.run(), Stage::Outcome::waiting);
        const Surface& s = stage.lesson.screen;
        const LessonState& state = stage.lesson.state;
        SCOPED_TRACE(std::to_string(name.figure) + " " + name.typed);
        EXPECT_EQ(state.figure_number, name.figure);
        // A figure named right is worth 200 points, 100 at the answer and 100 once the
        // confirmation is taken. For figure 3, earlier is 400 and a right name shows 500 here.
        const float earlier = 200.0F * static_cast<float>(name.figure - 1);
        if (name.right) {
            EXPECT_EQ(state.points, earlier + 100);
            EXPECT_EQ(state.errors, 0);
            EXPECT_EQ(row_text(s, 22), "INVIO");
        } else {
            // The error is counted at once, but the 100 points are lost only with the next Enter.
            EXPECT_EQ(state.points, earlier);
            EXPECT_EQ(state.errors, 1);
            EXPECT_EQ(row_text(s, 21), std::string("HAI SCRITTO ") + name.typed + " GUARDA MEGLIO");
        }
    }
}

TEST(ColouredFigures, TheSpellingsAnEarlierExerciseAcceptedDoNotCountHere)
{
    Stage stage("T\n\n");
    // These stand for what an earlier exercise left behind. The stage has two texts for each
    // figure, so it must blank the last two slots, or "T" would still be taken as right.
    stage.lesson.state.accepted_answers = {"TRIANGOLO", "triangolo", "T", "t"};
    EXPECT_EQ(stage.run(), Stage::Outcome::waiting);
    const Surface& s = stage.lesson.screen;
    EXPECT_EQ(stage.lesson.state.accepted_answers[2], "");
    EXPECT_EQ(stage.lesson.state.accepted_answers[3], "");
    EXPECT_EQ(stage.lesson.state.errors, 1);
    EXPECT_EQ(stage.lesson.state.points, -100);
    EXPECT_EQ(row_text(s, 21), std::string(31, ' ') + "INVIO");
    EXPECT_EQ(text_at(s, 18, 28, 35), cp437("giusto è"));
    EXPECT_EQ(text_at(s, 20, 28, 30), "tri") << "the right answer is the step's first text";

    // Two Enters after the one that sends "T" take the panels of the wrong answer, and the same
    // figure is asked again. The score goes to -100, then gains 200.
    Stage again("T\n\n\ntri\n\n");
    again.lesson.state.accepted_answers = {"TRIANGOLO", "triangolo", "T", "t"};
    EXPECT_EQ(again.run(), Stage::Outcome::waiting);
    EXPECT_EQ(again.lesson.state.figure_number, 2);
    EXPECT_EQ(again.lesson.state.points, 100);
}

TEST(ColouredFigures, AfterTheTwelfthFigureEnterLeadsBackToTheMenuWithTheScoreKept)
{
    Stage waiting(right_names(12));
    EXPECT_EQ(waiting.run(), Stage::Outcome::waiting);
    const Surface& s = waiting.lesson.screen;
    EXPECT_EQ(row_text(s, 23), help_line + "    INVIO");
    EXPECT_EQ(s.cursor(), (TextCursor{23, 31}));
    // At x = 40 the figure DFIL runs from y = 124 down to y = 148, so this pixel is inside it.
    EXPECT_EQ(s.pixel(40, 130), 2) << "the last figure, DFIL, stays painted";
    EXPECT_EQ(text_at(s, 8, 26, 38), "TRAP=TRAPEZIO");

    // The extra Enter takes the closing wait, after which the stage returns and the whole screen
    // is colour 0.
    Stage done(right_names(12) + "\n");
    EXPECT_EQ(done.run(), Stage::Outcome::returned);
    EXPECT_EQ(done.entry, Entry::reset_lesson);
    EXPECT_EQ(done.lesson.state.points, 2400);
    EXPECT_EQ(done.lesson.state.errors, 0);
    EXPECT_EQ(count_colour(done.lesson.screen, 0, 0, 319, 199, 0), surface_width * surface_height);
}

TEST(ColouredFigures, RunAgainItStartsFromTheFirstFigure)
{
    // The keys serve two runs of the same Stage: the first uses the twelve names and the closing
    // Enter, the second the one name left. The figure number starts again but the score carries
    // on, 2400 plus 200.
    Stage stage(right_names(12) + "\n" + right_names(1));
    EXPECT_EQ(stage.run(), Stage::Outcome::returned);
    EXPECT_EQ(stage.run(), Stage::Outcome::waiting);
    EXPECT_EQ(stage.lesson.state.figure_number, 2);
    EXPECT_EQ(row_text(stage.lesson.screen, 22), "LA FIGURA  2  E' UN ?");
    EXPECT_EQ(stage.lesson.state.points, 2600);
}

TEST(ColouredFigures, InDemoModeEachFigureShowsItsSentenceAfterEnter)
{
    std::vector<std::string> sentences;
    // "p" and its Enter turn demo mode on at figure 1, and the next Enter takes its sentence. The
    // other eleven figures need two Enters each, one at the question and one at the sentence,
    // hence 22.
    Stage stage("p\n\n" + std::string(22, '\n'));
    stage.keyboard.observer = [&](const Surface& s) {
        const auto shown = static_cast<std::size_t>(stage.lesson.state.figure_number);
        // The stage's closing wait has the same cursor position, but by then twelve sentences are
        // held and the figure number is still 12, so nothing is added twice.
        if (s.cursor() == TextCursor{23, 31} && shown == sentences.size() + 1) {
            sentences.push_back(row_text(s, 21));
        }
    };
    EXPECT_EQ(stage.run(), Stage::Outcome::waiting);
    ASSERT_EQ(sentences.size(), 12U);
    for (std::size_t n = 0; n < 12; ++n) {
        EXPECT_EQ(sentences[n], coloured_demo_sentence(static_cast<int>(n) + 1));
    }
    EXPECT_EQ(stage.lesson.state.points, 0);
    EXPECT_EQ(stage.lesson.state.errors, 0);
    EXPECT_EQ(row_text(stage.lesson.screen, 23), help_line + "    INVIO") << "the stage's own last wait";
}

TEST(ColouredFigures, StarAndMinusLeaveFromAnyFigure)
{
    // The keys are tried at the questions of figures 5 and 12, and in the last line at the closing
    // wait, where no question is open.
    EXPECT_EQ(Stage(right_names(4) + "*\n").run(), Stage::Outcome::restarted);
    EXPECT_EQ(Stage(right_names(11) + "-\n").run(), Stage::Outcome::ended);
    EXPECT_EQ(Stage(right_names(12) + "*\n").run(), Stage::Outcome::restarted);
}

}  // namespace
}  // namespace pelixar

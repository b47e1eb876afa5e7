/*
 * Checks the drawing of the board, a grid of 8 by 8 cells crossed by five cut lines, both drawn at
 * once and cut by cut with a pause between. Expected pictures are worked out pixel by pixel:
 * cuts_alone draws the cuts on an empty surface, an outline function says where magenta belongs,
 * and pixels_off_the_rule counts the differences. Single pixels and colour counts then pin down
 * places where lines overlap, since the order of drawing decides the colour there. The stepwise
 * tests also check how the run ends: waiting, returned, ended or restarted.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "board/board.hpp"
#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

using BoardLesson = LessonOnItsOwn;

// The five cut lines as the board's geometry gives them.
struct CutLine {
    int x1, y1, x2, y2, colour;
};
// The order is the cut number and also the drawing order. Grid point (i, j) lies at x = 10 + 20i,
// y = 20 + 16j, so cuts 3 and 4 start one pixel to the right of (6, 6) and (2, 6).
constexpr CutLine board_cuts[] = {
    {170, 20, 10, 148, 3}, {170, 84, 90, 148, 3},  {131, 116, 10, 20, 3},
    {51, 116, 90, 148, 3}, {130, 116, 130, 52, 1},
};

bool on_board(int x, int y)
{
    return x >= 10 && x <= 170 && y >= 20 && y <= 148;
}

bool on_grid_line(int x, int y)
{
    // The bounds test is needed as well as the remainders: y = 4 is above the board, yet (4 - 20)
    // % 16 is 0.
    return on_board(x, y) && ((x - 10) % 20 == 0 || (y - 20) % 16 == 0);
}

bool on_frame(int x, int y)
{
    return on_board(x, y) && (x == 10 || x == 170 || y == 20 || y == 148);
}

// The cut lines alone on an empty surface, drawn with the line primitive.
Surface cuts_alone()
{
    Surface s;
    // Later cuts paint over earlier ones. At (130, 52) cut 1 leaves white and cut 5 then makes it
    // cyan, so the sequence must stay as it is.
    for (const CutLine& cut : board_cuts) {
        s.draw_line(cut.x1, cut.y1, cut.x2, cut.y2, cut.colour);
    }
    return s;
}

// Pixels of the rows above the message rows (1 to 21) that break the rule "a
// pixel of a cut has that cut's colour, a pixel of the outline that no cut
// covers is magenta, every other pixel is background".
template <typename Outline>
int pixels_off_the_rule(const Surface& screen, Outline on_outline, const Surface& cuts = cuts_alone())
{
    int off = 0;
    for (int y = 0; y < 21 * cell_size; ++y) {
        for (int x = 0; x < surface_width; ++x) {
            // The cut is looked up first, so it wins over the outline: (30, 36) is a grid point,
            // but the white cut through it makes 3 the expected colour, not 2.
            const int expected = cuts.pixel(x, y) != 0 ? cuts.pixel(x, y) : on_outline(x, y) ? 2 : 0;
            off += screen.pixel(x, y) == expected ? 0 : 1;
        }
    }
    return off;
}

// For screens that show cuts without grid or frame, so that magenta counts as a difference
// wherever it appears.
bool no_outline(int /*x*/, int /*y*/)
{
    return false;
}

TEST(Board, ShowBoardDrawsTheMagentaGridWithTheFiveCutsOverIt)
{
    BoardLesson b;
    b.run(show_board);
    const Surface& s = b.lesson.screen;
    EXPECT_EQ(s.pixel(130, 84), 1) << "the common edge of pieces 4 and 7 is cyan";
    const struct {
        int x, y;
    } uncut_grid_pixels[] = {{100, 36}, {10, 100}, {170, 100}, {150, 148}, {30, 84}, {130, 40}};
    for (const auto& p : uncut_grid_pixels) {
        EXPECT_EQ(s.pixel(p.x, p.y), 2) << p.x << "," << p.y << " is a grid pixel no cut covers";
    }
    for (const CutPixel& p : cut_pixels) {
        EXPECT_EQ(s.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(s.pixel(30, 36), 3) << "the diagonal cut crosses the grid point (1,1)";
    EXPECT_EQ(pixels_off_the_rule(s, on_grid_line), 0);
    // The top of the eighth row of cells: 20 + 7 * 16 = 132.
    EXPECT_EQ(b.lesson.state.row_top, 132);
}

// The frame has 161 pixels along the top, 161 along the bottom and 127 on each side without the
// corners, 576 in all. Cuts cover five of them: three corners and the points (170, 84) and (90,
// 148).
TEST(Board, ShowPiecesLeavesNoGridLineInsideTheBoardOnlyTheFrameAndTheCuts)
{
    BoardLesson b;
    // Text left on the screen beforehand, so that the check of row 1 can tell whether show_pieces
    // clears it.
    b.lesson.screen.print_text("XX", Ending::stay);
    b.run(show_pieces);
    const Surface& s = b.lesson.screen;
    EXPECT_EQ(row_text(s, 1), "") << "the screen is cleared first";
    EXPECT_EQ(count_colour(s, 11, 21, 169, 147, 2), 0);
    EXPECT_EQ(s.pixel(100, 36), 0);
    EXPECT_EQ(s.pixel(130, 84), 1);
    // The frame is magenta but where the cuts end on it: the four corners'
    // cuts 1 and 3 and the two midpoints of cuts 2 and 4, (90, 148) shared.
    EXPECT_EQ(count_colour(s, 10, 20, 170, 20, 2) + count_colour(s, 10, 148, 170, 148, 2) +
                  count_colour(s, 10, 21, 10, 147, 2) + count_colour(s, 170, 21, 170, 147, 2),
              576 - 5);
    EXPECT_EQ(s.pixel(90, 148), 3);
    EXPECT_EQ(s.pixel(170, 84), 3);
    EXPECT_EQ(pixels_off_the_rule(s, on_frame), 0);
}

TEST(Board, CutsThreeAndFourStartOnePixelRightOfTheGridPointsTheyApproach)
{
    BoardLesson three;
    // Grid and one cut only, because on the full board other cuts cover the neighbouring grid
    // point and would hide where this one starts.
    three.run([](Lesson& lesson) {
        draw_grid(lesson, 2);
        draw_cut(lesson, 3);
    });
    EXPECT_EQ(three.lesson.screen.pixel(131, 116), 3);
    EXPECT_EQ(three.lesson.screen.pixel(130, 116), 2) << "cut 3 leaves the grid point (6,6) alone";

    BoardLesson four;
    four.run([](Lesson& lesson) {
        draw_grid(lesson, 2);
        draw_cut(lesson, 4);
    });
    EXPECT_EQ(four.lesson.screen.pixel(51, 116), 3);
    EXPECT_EQ(four.lesson.screen.pixel(50, 116), 2) << "cut 4 leaves the grid point (2,6) alone";

    // On the whole board cut 2 whitens (130, 116) and cut 5, drawn last, turns it
    // cyan; (50, 116) lies on cut 1.
    BoardLesson board;
    board.run(show_board);
    const Surface& s = board.lesson.screen;
    EXPECT_EQ(s.pixel(131, 116), 3);
    EXPECT_EQ(s.pixel(130, 116), 1);
    EXPECT_EQ(s.pixel(51, 116), 3);
    EXPECT_EQ(s.pixel(50, 116), 3);
    EXPECT_EQ(s.pixel(130, 52), 1) << "cut 5 ends on cut 1 and is drawn after it";
}

TEST(Board, DrawGridOutlinesSixtyFourCellsAndLeavesRowTopOnTheLastRow)
{
    BoardLesson b;
    // Set to something other than 132 first, so the value checked below must come from draw_grid.
    b.lesson.state.row_top = 20;
    b.run([](Lesson& lesson) { draw_grid(lesson, 2); });
    const Surface& s = b.lesson.screen;
    EXPECT_EQ(b.lesson.state.row_top, 132);
    // An empty surface stands for no cuts, which leaves the grid lines as the whole expected
    // picture.
    EXPECT_EQ(pixels_off_the_rule(s, on_grid_line, Surface{}), 0);
    // Nine lines each way, 161 pixels across and 129 down, crossing 81 times.
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 2), 9 * 161 + 9 * 129 - 81);
    // These three pixels lie just outside the left, right and bottom edges.
    EXPECT_EQ(s.pixel(9, 20), 0);
    EXPECT_EQ(s.pixel(171, 148), 0);
    EXPECT_EQ(s.pixel(10, 149), 0);

    // Drawing in the background colour shows nothing but still moves row_top to its final value.
    BoardLesson invisible;
    invisible.run([](Lesson& lesson) { draw_grid(lesson, 0); });
    EXPECT_EQ(count_colour(invisible.lesson.screen, 0, 0, 319, 199, 0), surface_width * surface_height);
    EXPECT_EQ(invisible.lesson.state.row_top, 132);
}

TEST(StepwiseCuts, DrawsOneCutAtEachEnterAndNoWaitFollowsTheLast)
{
    // The first cut needs no key, so n Enters give n + 1 cuts.
    const struct {
        const char* keys;
        int cuts_drawn;
    } cases[] = {{"", 1}, {"\n", 2}, {"\n\n", 3}, {"\n\n\n", 4}};
    for (const auto& c : cases) {
        BoardLesson b(c.keys);
        // The keys run out at a pause, so the run is left waiting instead of returning.
        EXPECT_EQ(b.run(draw_cuts_stepwise), BoardLesson::Outcome::waiting) << c.cuts_drawn;
        const Surface& s = b.lesson.screen;
        EXPECT_EQ(row_text(s, 22), "    INVIO") << c.cuts_drawn;
        EXPECT_EQ(s.cursor(), (TextCursor{22, 11}));
        EXPECT_EQ(row_text(s, 23), "* =inizio  - =uscita");
        for (int cut = 1; cut <= 5; ++cut) {
            const CutPixel& p = cut_pixels[cut - 1];
            // No grid is drawn here, so a cut still to come leaves its pixel at background 0.
            EXPECT_EQ(s.pixel(p.x, p.y), cut <= c.cuts_drawn ? p.colour : 0) << "cut " << cut;
        }
    }

    BoardLesson done("\n\n\n\n");
    EXPECT_EQ(done.run(draw_cuts_stepwise), BoardLesson::Outcome::returned);
    // Five cuts have four pauses between them. A fifth pause would have left the run waiting.
    EXPECT_EQ(done.keyboard.keys_used(), 4U);
    EXPECT_EQ(row_text(done.lesson.screen, 22), "") << "each wait clears its row";
    EXPECT_EQ(pixels_off_the_rule(done.lesson.screen, no_outline), 0) << "the five cuts and nothing else";
}

TEST(StepwiseCuts, MinusAtAPauseEndsTheProgramWithTheBoardHalfDrawn)
{
    // The first Enter brings cut 2. The minus is echoed after INVIO and acts when the second Enter
    // sends it, so cut 3 is not drawn.
    BoardLesson b("\n-\n");
    EXPECT_EQ(b.run(draw_cuts_stepwise), BoardLesson::Outcome::ended);
    const Surface& s = b.lesson.screen;
    EXPECT_EQ(s.pixel(cut_pixels[0].x, cut_pixels[0].y), 3);
    EXPECT_EQ(s.pixel(cut_pixels[1].x, cut_pixels[1].y), 3);
    EXPECT_EQ(s.pixel(cut_pixels[2].x, cut_pixels[2].y), 0);
    EXPECT_EQ(row_text(s, 22), "    INVIO -");
}

TEST(StepwiseCuts, StarAtAPauseLeavesTheRemainingCutsUndrawn)
{
    BoardLesson b("\n\n*\n");
    EXPECT_EQ(b.run(draw_cuts_stepwise), BoardLesson::Outcome::restarted);
    // Two Enters, the star and the Enter that sends it: the whole script is used, and the two
    // Enters before the star account for cuts 2 and 3.
    EXPECT_EQ(b.keyboard.keys_used(), 4U);
    const Surface& s = b.lesson.screen;
    for (int cut = 1; cut <= 5; ++cut) {
        const CutPixel& p = cut_pixels[cut - 1];
        EXPECT_EQ(s.pixel(p.x, p.y), cut <= 3 ? p.colour : 0) << "cut " << cut;
    }
}

}  // namespace
}  // namespace pelixar

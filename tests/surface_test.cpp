/*
 * Draws on a fresh Surface in each test and compares what can be read back, namely pixels, last
 * point, drawing colour, text and cursor, with values worked out by hand or by a simpler method.
 * Within a test the steps build on one another, because the surface keeps its pixels, pen and
 * cursor between calls. For flood fills among random walls the expected picture comes from
 * reachable, a plain breadth-first search that shares index_of with the final pixel-by-pixel
 * comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/surface.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

std::vector<std::pair<int, int>> pixels_of_colour(const Surface& s, int colour)
{
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < surface_height; ++y) {
        for (int x = 0; x < surface_width; ++x) {
            if (s.pixel(x, y) == colour) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

TEST(DrawLine, CoversBothEndsWithOnePixelPerStepInEveryOctant)
{
    const int cx = 160;
    const int cy = 100;
    // Both orders of 30 and 7 with every pair of signs give one end in each octant, so each axis
    // takes its turn as the longer one, in both directions.
    const std::pair<int, int> ends[] = {{30, 7},   {7, 30},   {-7, 30}, {-30, 7},
                                        {-30, -7}, {-7, -30}, {7, -30}, {30, -7}};
    for (const auto& [dx, dy] : ends) {
        Surface s;
        s.draw_line(cx, cy, cx + dx, cy + dy, 1);
        const auto lit = pixels_of_colour(s, 1);
        // One pixel per step along the longer axis plus the starting one: 30 + 1 = 31 for all
        // eight ends.
        EXPECT_EQ(lit.size(), static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
        EXPECT_EQ(s.pixel(cx, cy), 1);
        EXPECT_EQ(s.pixel(cx + dx, cy + dy), 1);
        EXPECT_EQ(s.last_point(), (Point{cx + dx, cy + dy}));
        EXPECT_EQ(s.drawing_colour(), 1);
        // Every pixel touches the next at a side or a corner: the line is 8-connected,
        // so along the longer axis no column (or row) is skipped or doubled.
        std::set<int> majors;
        for (const auto& [x, y] : lit) {
            // A set drops repeats, so its size equals the pixel count only if no position on the
            // longer axis is lit twice.
            majors.insert(std::abs(dx) >= std::abs(dy) ? x : y);
        }
        EXPECT_EQ(majors.size(), lit.size());
    }
}

TEST(DrawLine, AShorterLineInTheSameDirectionCoversAPrefix)
{
    // Each third point lies exactly on the line from the first to the second. In the last case
    // (295, -118) and (50, -20) both have the ratio -2.5. Rounding must therefore not depend on
    // how long the line is.
    const struct {
        int x1, y1, x2, y2, x3, y3;
    } cases[] = {
        {170, 20, 10, 148, 90, 84},  // the board's long diagonal and its half
        {130, 116, 10, 20, 90, 84},  // the other diagonal from I, and I to L
        {0, 0, 30, 12, 10, 4},
        {5, 199, 300, 81, 55, 179},
    };
    for (const auto& c : cases) {
        Surface whole;
        whole.draw_line(c.x1, c.y1, c.x2, c.y2, 2);
        Surface part;
        part.draw_line(c.x1, c.y1, c.x3, c.y3, 2);
        for (const auto& [x, y] : pixels_of_colour(part, 2)) {
            EXPECT_EQ(whole.pixel(x, y), 2) << x << "," << y;
        }
    }
}

TEST(DrawLine, PassesThroughTheBoardPointsExactly)
{
    Surface s;
    s.draw_line(170, 20, 10, 148, 3);
    // The line falls 4 rows for every 5 columns, so 40 columns left of 170 it is 32 rows below 20,
    // at (130, 52). The other two points follow in the same way with no rounding.
    for (const auto& [x, y] : {std::pair{130, 52}, {90, 84}, {50, 116}}) {
        EXPECT_EQ(s.pixel(x, y), 3);
    }
}

TEST(DrawLine, RoundsCoordinatesAndSkipsWhatIsOffTheSurface)
{
    Surface s;
    // 10.4 rounds to row 10, and only the 320 columns on the surface may be lit, although the line
    // runs far past both sides.
    s.draw_line(-1000, 10.4, 1000, 10.4, 3);
    EXPECT_EQ(count_colour(s, 0, 10, 319, 10, 3), 320);
    EXPECT_EQ(pixels_of_colour(s, 3).size(), 320U);
    s.draw_line(10.6, -5, 10.6, 500);
    EXPECT_EQ(s.pixel(11, 0), 3);
    EXPECT_EQ(s.pixel(11, 199), 3);
    // The ends are far outside the range of a 32-bit int, yet the diagonal between them runs
    // through the origin, so pixel (0, 0) has to be lit.
    s.draw_line(1e12, 1e12, -1e12, -1e12, 1);  // no hang, no write outside
    EXPECT_EQ(s.pixel(0, 0), 1);
}

TEST(Boxes, OutlineAndFilledBoxKeepTheirCornersAndLastPoint)
{
    Surface s;
    s.draw_box(10, 20, 30, 36, 2);
    // The sides are 21 columns and 17 rows long with both ends counted; the upright sides leave
    // out the corners already counted, hence 15 each and 72 in all.
    EXPECT_EQ(pixels_of_colour(s, 2).size(), static_cast<std::size_t>(2 * 21 + 2 * 15));
    EXPECT_EQ(s.pixel(10, 20), 2);
    EXPECT_EQ(s.pixel(30, 36), 2);
    EXPECT_EQ(s.pixel(20, 28), 0);
    EXPECT_EQ(s.last_point(), (Point{30, 36}));

    // A box one column wide with its corners given bottom first: rows 54 to 84 make 31 pixels, and
    // the last point is the second corner as given.
    s.fill_box(90, 84, 90, 54, 1);
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 1), 31);
    EXPECT_EQ(s.last_point(), (Point{90, 54}));

    // With no colour given the point is drawn in 3, not in the 1 that the box before it used.
    s.plot_point(5, 6);
    EXPECT_EQ(s.pixel(5, 6), 3);
    EXPECT_EQ(s.drawing_colour(), 3);
    // A point off the surface still becomes the last point, without being clamped to the edge.
    s.plot_point(-1, 400, 2);
    EXPECT_EQ(s.last_point(), (Point{-1, 400}));
}

TEST(FloodFill, IsSealedByADiagonalLineAndPassesThroughThePaintColour)
{
    Surface s;
    s.draw_box(10, 10, 50, 50, 3);
    // The diagonal's pixels, where x + y = 60, touch only at their corners. A fill that also
    // spread diagonally would leak through to (45, 45).
    s.draw_line(10, 50, 50, 10, 3);  // cuts the box into two triangles
    s.plot_point(20, 20, 2);         // the start pixel already holds the paint
    s.plot_point(22, 22, 2);
    s.flood_fill(20, 20, 2, 3);
    // Above the diagonal, inside the box: 39 rows of 38, 37, ... 0 free pixels.
    int expected = 0;
    for (int y = 11; y <= 49; ++y) {
        // In row y the free pixels run from x = 11 to 59 - y: 38 of them in row 11, none in row
        // 49, 741 in all.
        expected += std::max(0, (60 - y) - 11);
    }
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 2), expected);
    EXPECT_EQ(s.pixel(45, 45), 0);
    // The last point was (22, 22) after the second spot, so the fill itself must have moved it to
    // its start.
    EXPECT_EQ(s.last_point(), (Point{20, 20}));
}

TEST(FloodFill, StartingOnTheBorderOrOffTheSurfacePaintsNothing)
{
    Surface s;
    s.draw_line(0, 5, 319, 5, 3);
    s.flood_fill(100, 5, 2, 3);
    s.flood_fill(-3, 50, 2, 3);
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 2), 0);
    // The line on row 5 closes off rows 0 to 4, so a fill from above it paints 5 rows of 320
    // pixels.
    s.flood_fill(100, 0, 1, 3);
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 1), 320 * 5);
}

// What a 4-connected fill must paint, found the plain way: every pixel reached
// from the start through pixels that are not of the border colour.
std::size_t index_of(int x, int y)
{
    // Row by row, so (10, 2) is 2 * 320 + 10 = 650. The caller must check the bounds first, since
    // a negative x would land in the row above.
    return (static_cast<std::size_t>(y) * surface_width) + static_cast<std::size_t>(x);
}

std::vector<bool> reachable(const Surface& s, int x, int y, int border)
{
    std::vector<bool> seen(pixel_count, false);
    std::vector<std::pair<int, int>> queue{{x, y}};
    // The start is marked without a look at its colour, so the caller must not start on the
    // border.
    seen[index_of(x, y)] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // Copies the pair, because emplace_back below may reallocate the queue and leave a
        // reference dangling.
        const auto [px, py] = queue[next];
        for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
            if (nx < 0 || nx >= surface_width || ny < 0 || ny >= surface_height) {
                continue;
            }
            const std::size_t at = index_of(nx, ny);
            if (!seen[at] && s.pixel(nx, ny) != border) {
                // Marking a pixel when it is queued, not when it is visited, keeps it from
                // entering the queue twice through different neighbours.
                seen[at] = true;
                queue.emplace_back(nx, ny);
            }
        }
    }
    return seen;
}

TEST(FloodFill, PaintsExactlyWhatIsReachableInATangleOfWalls)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Surface s;
        unsigned state = seed;
        const auto next = [&state](int limit) {
            // A linear congruential generator on wrapping unsigned arithmetic, so a seed named in
            // a failure can be run again. The high bits are used because the low ones repeat after
            // short periods; the result lies in 0 to limit - 1.
            state = state * 1103515245U + 12345U;
            return static_cast<int>((state >> 16U) % static_cast<unsigned>(limit));
        };
        for (int wall = 0; wall < 60; ++wall) {
            s.draw_line(next(320), next(200), next(320), next(200), 3);
        }
        for (int spot = 0; spot < 200; ++spot) {
            // Drawn after the walls, so a spot that lands on one opens a gap. Colour 2 is also the
            // paint, and the fill must not take such a spot for finished ground.
            s.plot_point(next(320), next(200), 1 + next(2));  // cyan and magenta spots to pass through
        }
        const int x = next(320);
        const int y = next(200);
        if (s.pixel(x, y) == 3) {
            continue;
        }
        // The copy must be taken before the fill: it feeds the search and gives the colour that
        // unreached pixels have to keep.
        const Surface before = s;
        const std::vector<bool> expected = reachable(before, x, y, 3);
        s.flood_fill(x, y, 2, 3);
        for (int py = 0; py < surface_height; ++py) {
            for (int px = 0; px < surface_width; ++px) {
                const std::size_t at = index_of(px, py);
                const int want = expected[at] ? 2 : before.pixel(px, py);
                // ASSERT stops at the first wrong pixel, where EXPECT could report up to 64,000.
                ASSERT_EQ(s.pixel(px, py), want) << "seed " << seed << " at " << px << "," << py;
            }
        }
    }
}

TEST(TurtleDraw, OffsetsOfTenUnitsAtEachEighthOfATurn)
{
    // Angles turn anticlockwise from straight up. Ten units are 10 pixels upright but 12 sideways,
    // and a diagonal is rounded to whole pixels: 12 * 0.707 = 8.49 gives 8 to the left and 9 to
    // the right. Angles a full turn apart, such as 225 and -135, share their offsets.
    const struct {
        int angle, dx, dy;
    } cases[] = {
        {0, 0, -10},  {45, -8, -7}, {90, -12, 0}, {135, -8, 7}, {180, 0, 10}, {225, 9, 7},
        {-135, 9, 7}, {270, 12, 0}, {-90, 12, 0}, {315, 9, -7}, {-45, 9, -7}, {360, 0, -10},
    };
    for (const auto& c : cases) {
        Surface s;
        s.plot_point(100, 100, 2);
        // to_string writes the minus sign itself, so the commands read "ta-45nu10" and "ta
        // 45nu10".
        std::string angle = c.angle < 0 ? "" : " ";
        angle += std::to_string(c.angle);
        s.turtle_draw("ta" + angle + "nu10");
        EXPECT_EQ(s.pixel(100 + c.dx, 100 + c.dy), 2) << c.angle;
        EXPECT_EQ(s.last_point(), (Point{100, 100})) << "N brings the pen back";
        const int length = std::max(std::abs(c.dx), std::abs(c.dy)) + 1;
        EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 2), length) << c.angle;
    }
}

TEST(TurtleDraw, WithoutNThePenMovesAndAnyTextIsSafe)
{
    Surface s;
    s.plot_point(100, 100, 1);
    s.turtle_draw("TA 90 U 10 U10");
    // Two moves of 10 units to the left, 12 pixels each: 100 - 24 = 76.
    EXPECT_EQ(s.last_point(), (Point{76, 100}));
    EXPECT_EQ(s.pixel(76, 100), 1);
    // A huge distance, an angle out of range, unknown letters, a byte outside ASCII and a U
    // without a number: none may carry the pen beyond 32767 either way.
    s.turtle_draw("U99999999999999 ta-99999 xyz \xFF u");
    s.turtle_draw("");
    EXPECT_LE(std::abs(s.last_point().x), 32767);
    EXPECT_LE(std::abs(s.last_point().y), 32767);
}

TEST(PrintText, ATextThatDoesNotFitStartsOnTheNextRow)
{
    Surface s;
    // Columns 36 to 40 are left on the row. The text moves down whole instead of being split,
    // which leaves row 3 blank.
    s.move_cursor(3, 36);
    s.print_text("ABCDEF", Ending::stay);  // six characters, five cells left
    EXPECT_EQ(row_text(s, 3), "");
    EXPECT_EQ(row_text(s, 4), "ABCDEF");
    EXPECT_EQ(s.cursor(), (TextCursor{4, 7}));

    s.move_cursor(6, 36);
    s.print_text("WXYZA", Ending::new_line);  // exactly fits
    EXPECT_EQ(row_text(s, 6), std::string(35, ' ') + "WXYZA");
    EXPECT_EQ(s.cursor(), (TextCursor{7, 1}));

    s.move_cursor(9, 1);
    // Longer than any row, so starting on a new one cannot help: 40 characters fill row 9 and the
    // other 5 go on in row 10.
    s.print_text(std::string(45, 'q'), Ending::new_line);
    EXPECT_EQ(row_text(s, 9), std::string(40, 'q'));
    EXPECT_EQ(row_text(s, 10), "qqqqq");
    EXPECT_EQ(s.cursor(), (TextCursor{11, 1}));
}

TEST(PrintText, TextErasesTheGraphicsUnderItsCells)
{
    Surface s;
    s.fill_box(0, 0, 319, 199, 2);
    s.move_cursor(2, 2);
    s.print_text(" ", Ending::stay);
    // Cells are 8 pixels square and counted from 1, so cell (2, 2) covers pixels 8 to 15 both
    // ways, 64 in all. Its neighbour is still solid colour 2, which reads as no character.
    EXPECT_EQ(count_colour(s, 8, 8, 15, 15, 0), 64);
    EXPECT_EQ(s.char_at(2, 2), ' ');
    EXPECT_EQ(s.char_at(2, 3), Surface::unreadable_cell);
}

TEST(PrintText, PassingTheLastRowScrollsTheSurfaceUp)
{
    Surface s;
    s.move_cursor(1, 1);
    s.print_text("FIRST", Ending::new_line);
    s.print_text("SECOND", Ending::new_line);
    // The new line after row 25 has no row to go to, so everything moves up one: FIRST is lost,
    // LAST ends on row 24 and the cursor stays on row 25.
    s.move_cursor(25, 1);
    s.print_text("LAST", Ending::new_line);
    EXPECT_EQ(row_text(s, 1), "SECOND");
    EXPECT_EQ(row_text(s, 24), "LAST");
    EXPECT_EQ(row_text(s, 25), "");
    EXPECT_EQ(s.cursor(), (TextCursor{25, 1}));
}

TEST(PrintNumber, WritesThePrintFormAndTheTextReadsBack)
{
    Surface s;
    s.move_cursor(1, 20);
    s.print_text("PUNTI ", Ending::stay);
    s.print_number(-100, Ending::new_line);
    EXPECT_EQ(row_text(s, 1), std::string(19, ' ') + "PUNTI -100");
    // text_row keeps the trailing blanks that row_text removes, so it returns all 40 columns.
    EXPECT_EQ(s.text_row(1).size(), 40U);
}

TEST(Cursor, MoveCursorRoundsAndStaysInsideTheGrid)
{
    Surface s;
    s.move_cursor(2.6, 4.4);
    EXPECT_EQ(s.cursor(), (TextCursor{3, 4}));
    s.move_cursor(99, -3);
    EXPECT_EQ(s.cursor(), (TextCursor{25, 1}));
}

TEST(ScreenMode, SettingTheModeAgainChangesNothing)
{
    Surface s;
    s.set_screen_mode();
    s.set_background_colour(1);
    s.plot_point(3, 3, 2);
    // The second call must keep both the picture and the background; only clear_screen below
    // erases the pixel.
    s.set_screen_mode();
    EXPECT_EQ(s.pixel(3, 3), 2);
    EXPECT_EQ(s.background_colour(), 1);
    s.clear_screen();
    EXPECT_EQ(s.pixel(3, 3), 0);
    EXPECT_EQ(s.cursor(), (TextCursor{1, 1}));
}

}  // namespace
}  // namespace pelixar

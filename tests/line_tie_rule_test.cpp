// The line's tie rule: where the exact position on the shorter axis falls on a
// half, the pixel goes away from the line's start. The angle fans are made of
// such lines, so their pixels depend on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "screen/surface.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

TEST(LineTieRule, AHalfStepGoesAwayFromTheStart)
{
    const struct {
        int x1, y1, x2, y2;
        int lit_x, lit_y;    // the middle pixel, on the far side of the tie
        int dark_x, dark_y;  // the other pixel of the tie
    } cases[] = {
        {0, 0, 2, 1, 1, 1, 1, 0},
        {2, 1, 0, 0, 1, 0, 1, 1},  // the same line drawn back: the other pixel
        {100, 100, 102, 101, 101, 101, 101, 100},
        {100, 100, 98, 99, 99, 99, 99, 100},
        {100, 100, 101, 102, 101, 101, 100, 101},  // steep: the tie is on x
        {100, 100, 99, 98, 99, 99, 100, 99},
        {10, 10, 14, 12, 11, 11, 11, 10},  // (11, 10.5) and (13, 11.5)
    };
    for (const auto& c : cases) {
        Surface s;
        s.draw_line(c.x1, c.y1, c.x2, c.y2, 3);
        EXPECT_EQ(s.pixel(c.lit_x, c.lit_y), 3) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(s.pixel(c.dark_x, c.dark_y), 0) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        EXPECT_EQ(count_colour(s, 0, 0, surface_width - 1, surface_height - 1, 3),
                  std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1)
            << "one pixel a step of the longer axis";
    }
}

TEST(LineTieRule, TheSecondTieOfALongerLineGoesTheSameWay)
{
    Surface s;
    s.draw_line(10, 10, 14, 12, 3);
    EXPECT_EQ(s.pixel(13, 12), 3);
    EXPECT_EQ(s.pixel(13, 11), 0);
}

}  // namespace
}  // namespace pelixar

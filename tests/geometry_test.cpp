/*
 * Checks rectangles, the pixel store and the turtle's kept steps against values worked out by hand
 * or drawn afresh. The numbers rest on a surface of 320 by 200 pixels with inclusive edges, so its
 * last point is (319, 199). Unpainted pixels hold colour 0, which lets the tests count what was
 * painted and notice stray pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/geometry.hpp"
#include "screen/pixel_store.hpp"
#include "screen/surface.hpp"
#include "screen/turtle.hpp"

namespace pelixar {
namespace {

TEST(Rect, SpanningTakesItsCornersInEitherOrder)
{
    const Rect expected{10, 20, 30, 40};
    EXPECT_EQ(Rect::spanning({10, 20}, {30, 40}), expected);
    EXPECT_EQ(Rect::spanning({30, 40}, {10, 20}), expected);
    EXPECT_EQ(Rect::spanning({10, 40}, {30, 20}), expected);
    // Both edges belong to the rectangle, so columns 10 to 30 make 30 - 10 + 1 = 21.
    EXPECT_EQ(expected.width(), 21);
    EXPECT_EQ(expected.height(), 21);
    EXPECT_FALSE(Rect::spanning({5, 5}, {5, 5}).empty()) << "a single pixel";
}

TEST(Rect, IntersectedWithTheSurfaceKeepsOnlyItsPixelsOnTheSurface)
{
    // An empty result has no single fixed form. Each edge is limited by itself, so a rectangle
    // starting at column 320 ends up with left 320 and right 319, and the crossed edges make it
    // empty.
    const struct {
        Rect rect;
        Rect clipped;
        bool empty;
    } cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}, false},
        {{-5, -5, 3, 4}, {0, 0, 3, 4}, false},
        {{300, 190, 400, 250}, {300, 190, 319, 199}, false},
        {{-32767, 100, 32767, 100}, {0, 100, 319, 100}, false},
        {{0, 0, 319, 199}, {0, 0, 319, 199}, false},
        {{320, 10, 330, 20}, {320, 10, 319, 20}, true},
        {{10, -20, 20, -1}, {10, 0, 20, -1}, true},
        {{-10, 200, -1, 210}, {0, 200, -1, 199}, true},
    };
    for (const auto& c : cases) {
        const Rect clipped = c.rect.intersected(surface_rect);
        EXPECT_EQ(clipped, c.clipped) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(clipped.empty(), c.empty) << c.rect.left << "," << c.rect.top;
        // A rectangle lies within the surface exactly when clipping changes nothing, so the same
        // table also tests contains.
        EXPECT_EQ(surface_rect.contains(c.rect), c.rect == c.clipped) << c.rect.left;
    }
}

TEST(Rect, ContainsItsEdgesAndNothingBeyond)
{
    const Rect r{2, 3, 5, 7};
    const struct {
        Point p;
        bool inside;
    } cases[] = {
        {{2, 3}, true},  {{5, 7}, true},  {{3, 5}, true},  {{1, 3}, false},
        {{6, 7}, false}, {{2, 2}, false}, {{5, 8}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // A rectangle contains itself, and a single column more on either side is enough to end that.
    EXPECT_TRUE(r.contains(Rect{2, 3, 5, 7}));
    EXPECT_FALSE(r.contains(Rect{2, 3, 6, 7}));
    EXPECT_FALSE(r.contains(Rect{1, 3, 5, 7}));
}

TEST(PixelStore, RowsFollowEachOtherFromTheTopLeft)
{
    PixelStore store;
    store.set({7, 0}, 1);
    store.set({0, 1}, 2);
    store.set({319, 199}, 3);
    // The index is y * 320 + x: (0, 1) gives 320 and (319, 199) gives 63999.
    EXPECT_EQ(store.colours()[7], 1);
    EXPECT_EQ(store.colours()[320], 2);
    EXPECT_EQ(store.colours()[pixel_count - 1], 3);
    EXPECT_EQ(store.row(1)[0], 2);
    EXPECT_EQ(store.row(199)[319], 3);
    EXPECT_EQ(store.row(199) - store.row(0), 199 * surface_width);
    EXPECT_EQ(store.at({7, 0}), 1);
}

// Runs of every length up to two words, at an odd start, set exactly their
// own pixels.
TEST(PixelStore, FillRunSetsFromLeftToRightAndNoMore)
{
    for (int length = 1; length <= 17; ++length) {
        // A new store for each length keeps the former run out of the count. The longest run
        // covers columns 3 to 19.
        PixelStore store;
        const int left = 3;
        const int right = left + length - 1;
        store.fill_run(5, left, right, 2);
        int painted = 0;
        for (const Colour c : store.colours()) {
            painted += c == 2 ? 1 : 0;
        }
        // The count alone would accept a shifted run, so both ends and their outer neighbours are
        // checked too.
        EXPECT_EQ(painted, length);
        EXPECT_EQ(store.row(5)[left], 2) << length;
        EXPECT_EQ(store.row(5)[right], 2) << length;
        EXPECT_EQ(store.row(5)[left - 1], 0) << length;
        EXPECT_EQ(store.row(5)[right + 1], 0) << length;
    }
}

TEST(PixelStore, SetClippedSkipsPointsOffTheSurface)
{
    PixelStore store;
    // One point beyond each side. As a bare index, (320, 5) would be the first pixel of row 6, so
    // the loop below looks through the whole store.
    for (const Point p : {Point{-1, 0}, Point{320, 5}, Point{5, -1}, Point{5, 200}}) {
        store.set_clipped(p, 3);
    }
    for (const Colour c : store.colours()) {
        ASSERT_EQ(c, 0);
    }
    store.set_clipped({319, 199}, 3);
    EXPECT_EQ(store.at({319, 199}), 3);
}

// The steps kept for one length serve another only after they are worked out
// again: a long-kept TurtleSteps draws what a fresh one draws.
TEST(TurtleSteps, AKeptCacheDrawsWhatAFreshOneDraws)
{
    TurtleSteps kept;
    Surface with_kept;
    Surface with_fresh;
    // Length 10 returns after 3, when the kept steps belong to another length.
    for (const int length : {10, 3, 10, 77}) {
        const std::string ray = "nu" + std::to_string(length);
        for (int angle = 0; angle < 360; angle += 7) {
            const std::string commands = "ta" + std::to_string(angle) + ray;
            // Both surfaces get the same point and colour before each ray, so only the steps can
            // make them differ.
            with_kept.plot_point(160, 100, 1 + (length % 3));
            with_kept.turtle_draw(commands, kept);
            with_fresh.plot_point(160, 100, 1 + (length % 3));
            with_fresh.turtle_draw(commands);
            EXPECT_EQ(kept.step(angle, length), TurtleSteps{}.step(angle, length)) << angle;
        }
    }
    EXPECT_EQ(with_kept.pixels(), with_fresh.pixels());
}

}  // namespace
}  // namespace pelixar

// Points, lines and boxes: the line walker and the drawing operations built on
// it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screen/surface.hpp"

namespace pelixar {

namespace {

// Every pixel of a rectangle that lies on the surface.
void fill_rect(PixelStore& pixels, const Rect& rect, Colour colour)
{
    const Rect visible = rect.intersected(surface_rect);
    if (visible.empty()) {
        return;
    }
    if (visible.width() == 1) {
        // A column, one pixel a row: the frame's sides and the upright cuts.
        for (int y = visible.top; y <= visible.bottom; ++y) {
            pixels.row(y)[visible.left] = colour;
        }
        return;
    }
    for (int y = visible.top; y <= visible.bottom; ++y) {
        pixels.fill_run(y, visible.left, visible.right, colour);
    }
}

// A line whose two ends are on the surface, so that every pixel between them
// is: the steps of walk_clipped, walked as offsets into the pixel store.
void walk_inside(PixelStore& pixels, Point from, Point to, Colour colour)
{
    // Both ends are on the surface, so every number here is small.
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool x_major = std::abs(dx) >= std::abs(dy);
    const int x_step = dx < 0 ? -1 : 1;
    const int y_step = dy < 0 ? -surface_width : surface_width;
    const int major_stride = x_major ? x_step : y_step;
    const int minor_stride = x_major ? y_step : x_step;
    const int twice_minor = 2 * (x_major ? std::abs(dy) : std::abs(dx));
    const int twice_steps = 2 * steps;
    Colour* const store = pixels.data();
    int at = PixelStore::offset(from);
    // The remainder starts at steps, which is (2 * 0 * minor + steps) modulo
    // 2 steps; without a branch on the carry, which for the slopes of a fan
    // would be guessed wrong at every other pixel.
    int remainder = steps;
    for (int i = 0; i <= steps; ++i) {
        store[at] = colour;
        remainder += twice_minor;
        const int carry = remainder >= twice_steps ? 1 : 0;
        remainder -= carry * twice_steps;
        at += major_stride + (carry * minor_stride);
    }
}

// A line seen along its longer (major) axis: step i of `steps` moves the major
// coordinate by i and the minor one by the exact offset rounded.
struct MajorAxisWalk {
    bool x_major;
    std::int64_t steps;
    std::int64_t major_start;
    std::int64_t major_sign;
    std::int64_t major_size;
    std::int64_t minor_start;
    std::int64_t minor_sign;
    std::int64_t minor_abs;

    MajorAxisWalk(Point from, Point to)
    {
        const std::int64_t dx = std::int64_t{to.x} - from.x;
        const std::int64_t dy = std::int64_t{to.y} - from.y;
        x_major = std::abs(dx) >= std::abs(dy);
        steps = std::max(std::abs(dx), std::abs(dy));
        major_start = x_major ? from.x : from.y;
        major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
        major_size = x_major ? surface_width : surface_height;
        minor_start = x_major ? from.y : from.x;
        const std::int64_t minor_delta = x_major ? dy : dx;
        minor_sign = minor_delta < 0 ? -1 : 1;
        minor_abs = std::abs(minor_delta);
    }

    [[nodiscard]] Point at(std::int64_t i, std::int64_t minor_offset) const
    {
        const auto major = static_cast<int>(major_start + (major_sign * i));
        const auto minor = static_cast<int>(minor_start + (minor_sign * minor_offset));
        return x_major ? Point{major, minor} : Point{minor, major};
    }
};

struct StepRange {
    std::int64_t first;
    std::int64_t last;
};

// The steps whose major coordinate lies on the surface; first > last when none.
StepRange steps_on_surface(const MajorAxisWalk& walk)
{
    if (walk.major_sign > 0) {
        return {std::max<std::int64_t>(0, -walk.major_start),
                std::min(walk.steps, walk.major_size - 1 - walk.major_start)};
    }
    return {std::max<std::int64_t>(0, walk.major_start - (walk.major_size - 1)),
            std::min(walk.steps, walk.major_start)};
}

// One pixel for every step along the longer axis; the position on the shorter
// axis is the exact one rounded (halves away from the start), which depends on
// the direction only, so a shorter line from the same start in the same
// direction covers a prefix of the same pixels. Only the steps that can land on
// the surface are visited, so a line of any length costs at most one row's or
// one column's worth of steps.
void walk_clipped(PixelStore& pixels, Point from, Point to, Colour colour)
{
    const MajorAxisWalk walk(from, to);
    const StepRange range = steps_on_surface(walk);
    if (range.first > range.last) {
        return;
    }
    // The shorter-axis offset of step i is (2 i minor + steps) / (2 steps); it
    // is kept as a quotient and a remainder that each step moves on by 2 minor.
    const std::int64_t divisor = 2 * walk.steps;
    const std::int64_t numerator = (2 * range.first * walk.minor_abs) + walk.steps;
    std::int64_t offset = numerator / divisor;
    std::int64_t remainder = numerator % divisor;
    for (std::int64_t i = range.first; i <= range.last; ++i) {
        pixels.set_clipped(walk.at(i, offset), colour);
        remainder += 2 * walk.minor_abs;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++offset;
        }
    }
}

}  // namespace

// A row or a column (a single point among them) is one rectangle; any other
// line is walked, directly when it lies on the surface and clipped when not.
void Surface::line_pixels(Point from, Point to, Colour colour)
{
    if (from.x == to.x || from.y == to.y) {
        fill_rect(pixels_, Rect::spanning(from, to), colour);
        return;
    }
    if (surface_rect.contains(from) && surface_rect.contains(to)) {
        walk_inside(pixels_, from, to, colour);
        return;
    }
    walk_clipped(pixels_, from, to, colour);
}

void Surface::draw_line(double x1, double y1, double x2, double y2, int colour)
{
    const Point from = to_point(x1, y1);
    const Point to = to_point(x2, y2);
    drawing_colour_ = colour_number(colour);
    line_pixels(from, to, drawing_colour_);
    last_point_ = to;
}

void Surface::draw_box(double x1, double y1, double x2, double y2, int colour)
{
    const Point a = to_point(x1, y1);
    const Point b = to_point(x2, y2);
    // Held apart from the member, which any pixel written could alias.
    const Colour side = colour_number(colour);
    drawing_colour_ = side;
    last_point_ = b;
    const Rect box = Rect::spanning(a, b);
    if (!surface_rect.contains(box) || box.height() < 3) {
        line_pixels(a, {b.x, a.y}, side);
        line_pixels({b.x, a.y}, b, side);
        line_pixels(b, {a.x, b.y}, side);
        line_pixels({a.x, b.y}, a, side);
        return;
    }
    // The same pixels as its four sides, drawn as two rows and the columns
    // between them: the grid is 64 such boxes.
    pixels_.fill_run(box.top, box.left, box.right, side);
    pixels_.fill_run(box.bottom, box.left, box.right, side);
    for (int y = box.top + 1; y < box.bottom; ++y) {
        Colour* const row = pixels_.row(y);
        row[box.left] = side;
        row[box.right] = side;
    }
}

void Surface::fill_box(double x1, double y1, double x2, double y2, int colour)
{
    const Point a = to_point(x1, y1);
    const Point b = to_point(x2, y2);
    drawing_colour_ = colour_number(colour);
    fill_rect(pixels_, Rect::spanning(a, b), drawing_colour_);
    last_point_ = b;
}

void Surface::plot_point(double x, double y, int colour)
{
    const Point p = to_point(x, y);
    drawing_colour_ = colour_number(colour);
    pixels_.set_clipped(p, drawing_colour_);
    last_point_ = p;
}

}  // namespace pelixar

// Points and rectangles of the surface's pixel grid, and the rounding of
// drawing coordinates to it.
//
// Contract: a Rect holds its edges inclusively, left <= x <= right and
// top <= y <= bottom; it is empty when either pair is crossed, and intersected
// rectangles are exact (an empty result has no pixels, whatever its edges).
// Drawing coordinates round to whole pixels within +-coordinate_limit, so no
// later sum of two of them overflows an int.
#pragma once

#include <algorithm>
#include <cmath>

namespace pelixar {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    // The rectangle with opposite corners a and b, in either order.
    static constexpr Rect spanning(Point a, Point b)
    {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    [[nodiscard]] constexpr bool empty() const { return left > right || top > bottom; }
    [[nodiscard]] constexpr int width() const { return right - left + 1; }
    [[nodiscard]] constexpr int height() const { return bottom - top + 1; }

    [[nodiscard]] constexpr bool contains(Point p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // The edges of `other` lie within this rectangle's: for a rectangle that
    // is not empty, all of its pixels do.
    [[nodiscard]] constexpr bool contains(const Rect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }

    // The part of this rectangle inside `clip`.
    [[nodiscard]] constexpr Rect intersected(const Rect& clip) const
    {
        return {std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                std::min(bottom, clip.bottom)};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Drawing coordinates are kept in the range a 16-bit graphics cursor holds, so
// that no sequence of turtle moves can overflow the arithmetic.
inline constexpr int coordinate_limit = 32767;

// A drawing coordinate to the nearest whole pixel, halves away from zero; not a
// number gives 0.
inline int to_coordinate(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double clamped = std::clamp(value, double{-coordinate_limit}, double{coordinate_limit});
    // Halves away from zero, as lround does, without the library call.
    return static_cast<int>(clamped < 0 ? clamped - 0.5 : clamped + 0.5);
}

inline Point to_point(double x, double y)
{
    return {to_coordinate(x), to_coordinate(y)};
}

}  // namespace pelixar

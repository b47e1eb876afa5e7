// The 320 x 200 colour numbers of a surface, row by row from the top left.
//
// Contract: row(), at(), set() and fill_run() take places on the surface only
// (inside surface_rect); a caller clips first, with Rect::intersected or
// surface_rect.contains, and returns early when nothing is left. Only colour
// numbers go in, except the marks a flood fill leaves while it runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screen/geometry.hpp"

namespace pelixar {

inline constexpr int surface_width = 320;
inline constexpr int surface_height = 200;
inline constexpr std::size_t pixel_count = std::size_t{surface_width} * surface_height;
inline constexpr Rect surface_rect{0, 0, surface_width - 1, surface_height - 1};

using Colour = std::uint8_t;

// A colour argument as a colour number: only its two low bits count.
constexpr Colour colour_number(int colour)
{
    return static_cast<Colour>(colour & 3);
}

class PixelStore {
public:
    // Where a pixel is kept, counted from the top left pixel row by row.
    static constexpr int offset(Point p) { return (p.y * surface_width) + p.x; }

    [[nodiscard]] Colour* row(int y) { return colours_.data() + offset({0, y}); }
    [[nodiscard]] const Colour* row(int y) const { return colours_.data() + offset({0, y}); }

    [[nodiscard]] Colour at(Point p) const { return row(p.y)[p.x]; }
    void set(Point p, Colour colour) { row(p.y)[p.x] = colour; }
    // The one write that clips itself: a pixel off the surface is skipped.
    void set_clipped(Point p, Colour colour)
    {
        if (surface_rect.contains(p)) {
            set(p, colour);
        }
    }

    // Sets the pixels left..right of row y eight at a time: the runs of the
    // board are short, where a library fill costs more in starting than in
    // writing.
    void fill_run(int y, int left, int right, Colour colour)
    {
        Colour* const first = row(y) + left;
        const std::size_t count = static_cast<std::size_t>(right) - static_cast<std::size_t>(left) + 1;
        const std::uint64_t eight = colour * std::uint64_t{0x0101010101010101U};
        std::size_t done = 0;
        for (; done + 8 <= count; done += 8) {
            std::memcpy(first + done, &eight, sizeof eight);
        }
        for (; done < count; ++done) {
            first[done] = colour;
        }
    }

    void fill(Colour colour) { colours_.fill(colour); }

    [[nodiscard]] const std::array<Colour, pixel_count>& colours() const { return colours_; }
    [[nodiscard]] Colour* data() { return colours_.data(); }

private:
    std::array<Colour, pixel_count> colours_{};
};

}  // namespace pelixar

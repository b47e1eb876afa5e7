// The flood fill: span by span over 4-connected neighbours, eight pixels at a
// time, with a stack of seeds instead of recursion.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "screen/surface.hpp"

namespace pelixar {

namespace {

// While a fill runs, the pixels it has reached hold this fifth value, outside
// the four colours, which tells them from pixels that held the paint colour
// before.
constexpr Colour reached = 4;

// The pixels a fill may still take: neither the border colour nor reached.
// Runs of them are found eight pixels at a time, a word of the row at once.
class OpenPixels {
public:
    explicit OpenPixels(Colour border) : border_(border) {}

    [[nodiscard]] bool open(Colour c) const { return c != border_ && c != reached; }

    // The first pixel from `at` to `last` that is not open (last + 1 if none).
    [[nodiscard]] int skip_open(const Colour* row, int at, int last) const
    {
        for (; at + 7 <= last; at += 8) {
            const std::uint64_t closed = closed_bytes(word_at(row + at));
            if (closed != 0) {
                return at + (std::countr_zero(closed) / 8);
            }
        }
        while (at <= last && open(row[at])) {
            ++at;
        }
        return at;
    }

    // The first open pixel from `at` to `last` (last + 1 if none).
    [[nodiscard]] int skip_closed(const Colour* row, int at, int last) const
    {
        for (; at + 7 <= last; at += 8) {
            const std::uint64_t open_bytes = ~closed_bytes(word_at(row + at)) & high_bits;
            if (open_bytes != 0) {
                return at + (std::countr_zero(open_bytes) / 8);
            }
        }
        while (at <= last && !open(row[at])) {
            ++at;
        }
        return at;
    }

    // The leftmost pixel of the open run that ends at `at`, going no further
    // left than `first`.
    [[nodiscard]] int run_start(const Colour* row, int at, int first) const
    {
        for (; at - 8 >= first; at -= 8) {
            const std::uint64_t closed = closed_bytes(word_at(row + at - 8));
            if (closed != 0) {
                return at - 8 + ((63 - std::countl_zero(closed)) / 8) + 1;
            }
        }
        while (at > first && open(row[at - 1])) {
            --at;
        }
        return at;
    }

private:
    static constexpr std::uint64_t low_bits = 0x0101010101010101U;
    static constexpr std::uint64_t high_bits = 0x8080808080808080U;

    // The eight pixels from `p` on, the first in the lowest byte.
    static std::uint64_t word_at(const Colour* p)
    {
        std::array<std::uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), p, bytes.size());
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            word |= std::uint64_t{bytes[k]} << (8 * k);
        }
        return word;
    }

    // The high bit of each byte of `word` that equals `value`, exactly.
    static std::uint64_t equal_bytes(std::uint64_t word, Colour value)
    {
        const std::uint64_t x = word ^ (value * low_bits);
        const std::uint64_t nonzero = ((x & ~high_bits) + ~high_bits) | x;
        return ~nonzero & high_bits;
    }

    [[nodiscard]] std::uint64_t closed_bytes(std::uint64_t word) const
    {
        return equal_bytes(word, border_) | equal_bytes(word, reached);
    }

    Colour border_;
};

// The pixels left..right of row y.
struct Span {
    int y;
    int left;
    int right;
};

// A seed is a run of open pixels found next to a span: it remembers that span,
// whose pixels need no second look, and how much of its own run is known
// already; the run may go on only past an end that was the end of the part
// looked at.
struct Seed {
    Span run;
    Span from;
    bool open_left;
    bool open_right;
};

// One fill: only the border colour stops the paint, so pixels that already
// hold the paint colour are passed through. Each span reached is marked, kept,
// and painted once the fill is done.
class RegionFill {
public:
    RegionFill(PixelStore& pixels, Colour border) : pixels_(pixels), open_(border)
    {
        spans_.reserve(surface_height);
        seeds_.reserve(surface_height);
    }

    void run(Point start, Colour paint)
    {
        if (!surface_rect.contains(start) || !open_.open(pixels_.at(start))) {
            return;
        }
        seeds_.push_back({{start.y, start.x, start.x}, {-1, 1, 0}, true, true});
        while (!seeds_.empty()) {
            const Seed seed = seeds_.back();
            seeds_.pop_back();
            grow(seed);
        }
        for (const Span& span : spans_) {
            Colour* const row = pixels_.row(span.y);
            std::fill(row + span.left, row + span.right + 1, paint);
        }
    }

private:
    // Takes the whole run a seed lies in, then seeds the rows above and below.
    void grow(const Seed& seed)
    {
        Colour* const row = pixels_.row(seed.run.y);
        // Spans are whole runs, so a run that is still open at its start has
        // been taken by no span yet.
        if (!open_.open(row[seed.run.left])) {
            return;
        }
        const int left = seed.open_left ? open_.run_start(row, seed.run.left, 0) : seed.run.left;
        const int right =
            seed.open_right ? open_.skip_open(row, seed.run.right, surface_width - 1) - 1 : seed.run.right;
        const Span span{seed.run.y, left, right};
        std::fill(row + span.left, row + span.right + 1, reached);
        spans_.push_back(span);
        for (const int next_y : {span.y - 1, span.y + 1}) {
            if (next_y < 0 || next_y >= surface_height) {
                continue;
            }
            if (next_y == seed.from.y) {
                // The span it came from is reached already: only what lies
                // beyond it on either side is looked at.
                seed_runs(next_y, span.left, std::min(span.right, seed.from.left - 1), span);
                seed_runs(next_y, std::max(span.left, seed.from.right + 1), span.right, span);
            } else {
                seed_runs(next_y, span.left, span.right, span);
            }
        }
    }

    // Seeds for the runs of open pixels of row y between first and last.
    void seed_runs(int y, int first, int last, const Span& from)
    {
        const Colour* const row = pixels_.row(y);
        for (int at = open_.skip_closed(row, first, last); at <= last;) {
            const int end = open_.skip_open(row, at, last);
            seeds_.push_back({{y, at, end - 1}, from, at == first, end > last});
            at = open_.skip_closed(row, end, last);
        }
    }

    PixelStore& pixels_;
    OpenPixels open_;
    std::vector<Span> spans_;
    std::vector<Seed> seeds_;
};

}  // namespace

void Surface::flood_fill(double x, double y, int paint, int border)
{
    const Point start = to_point(x, y);
    last_point_ = start;
    RegionFill(pixels_, colour_number(border)).run(start, colour_number(paint));
}

}  // namespace pelixar

// The turtle: "TA" angle, "N" and "U" length, drawn from the surface's last
// point in its drawing colour.
#include "screen/turtle.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "screen/surface.hpp"

namespace pelixar {

namespace {

// The turtle turns by whole degrees only, so the offsets of one unit of length
// in each direction come from a table made once rather than from the library at
// every move: x stretched by 256/213 for the pixels being taller than wide.
struct UnitOffset {
    double x;
    double y;
};

// degrees is 0..359, as "TA" leaves the direction.
UnitOffset unit_offset(int degrees)
{
    static const std::array<UnitOffset, turtle_directions> offsets = [] {
        std::array<UnitOffset, turtle_directions> table{};
        for (std::size_t d = 0; d < table.size(); ++d) {
            const double radians = static_cast<double>(d) * std::numbers::pi / 180.0;
            table[d] = {-std::sin(radians) * 256.0 / 213.0, -std::cos(radians)};
        }
        return table;
    }();
    return offsets[static_cast<std::size_t>(degrees)];
}

// A turtle offset in whole pixels: first held as a whole multiple of 1/256,
// then rounded to a pixel with halves going up (-8.5 gives -8, 8.5 gives 9).
int whole_pixels(double offset)
{
    // Turtle offsets are far inside the range of the integer, so truncating
    // and stepping down for negative fractions floors without a library call.
    const double scaled = (offset * 256.0) + 0.5;
    auto in_256ths = static_cast<std::int64_t>(scaled);
    in_256ths -= static_cast<std::int64_t>(static_cast<double>(in_256ths) > scaled);
    // Adding half a pixel and shifting away the fraction floors it.
    return static_cast<int>((in_256ths + 128) >> 8);
}

// A turtle command's number: an optional sign and digits, read up to the
// first other character; `absent` when there are no digits. Values are capped
// so that no text can overflow them.
long read_turtle_number(std::string_view text, std::size_t& position, long absent)
{
    std::size_t at = position;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t digits_start = at;
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (value < coordinate_limit) {
            value = (value * 10) + (text[at] - '0');
        }
    }
    position = at;
    if (at == digits_start) {
        return absent;
    }
    value = std::min(value, long{coordinate_limit});
    return negative ? -value : value;
}

// Clearing bit 5 makes a small letter capital and leaves every other byte
// unable to pass for one of the command letters.
char upper(char c)
{
    return static_cast<char>(static_cast<unsigned char>(c) & 0xDFU);
}

}  // namespace

// A fan moves by one length in every direction in turn, so the steps of the
// last length are kept, each worked out the first time it is needed.
Point TurtleSteps::step(int angle, long length)
{
    if (length != length_) {
        length_ = length;
        known_.reset();
    }
    const auto index = static_cast<std::size_t>(angle);
    if (!known_.test(index)) {
        const UnitOffset unit = unit_offset(angle);
        steps_[index] = {whole_pixels(static_cast<double>(length) * unit.x),
                         whole_pixels(static_cast<double>(length) * unit.y)};
        known_.set(index);
    }
    return steps_[index];
}

void Surface::turtle_draw(std::string_view commands)
{
    TurtleSteps steps;
    turtle_draw(commands, steps);
}

// The commands "TA" angle, "N" and "U" length, in either case; blanks between
// them are skipped and any other character is passed over.
void Surface::turtle_draw(std::string_view commands, TurtleSteps& steps)
{
    int angle = 0;
    bool return_after_move = false;
    std::size_t at = 0;
    while (at < commands.size()) {
        const char command = upper(commands[at]);
        ++at;
        if (command == 'T' && at < commands.size() && upper(commands[at]) == 'A') {
            ++at;
            const long degrees = read_turtle_number(commands, at, 0);
            const long turn = degrees % turtle_directions;
            angle = static_cast<int>(turn < 0 ? turn + turtle_directions : turn);
        } else if (command == 'N') {
            return_after_move = true;
        } else if (command == 'U') {
            const Point step = steps.step(angle, read_turtle_number(commands, at, 1));
            const Point from = last_point_;
            const Point to{std::clamp(from.x + step.x, -coordinate_limit, coordinate_limit),
                           std::clamp(from.y + step.y, -coordinate_limit, coordinate_limit)};
            line_pixels(from, to, drawing_colour_);
            if (!return_after_move) {
                last_point_ = to;
            }
            return_after_move = false;
        }
    }
}

}  // namespace pelixar

// turtle_draw on any command text, from any last point and colour: it draws
// only in the current drawing colour, changes neither that colour nor the text
// cursor, and leaves the last point within the coordinate range.
//
// Input: the start point as two 16-bit numbers, the colour byte (taken as a
// number from -128 to 127, as any int may be passed), then the command text.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "screen/surface.hpp"

using pelixar::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5) {
        return 0;
    }
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::memcpy(&x, data, 2);
    std::memcpy(&y, data + 2, 2);
    const int colour = static_cast<int>(data[4]) - 128;
    const std::string_view commands(reinterpret_cast<const char*>(data + 5), size - 5);

    const auto screen = std::make_unique<pelixar::Surface>();
    screen->clear_screen();
    screen->move_cursor(7, 9);
    screen->plot_point(x, y, colour);
    const auto before = std::make_unique<pelixar::Surface>(*screen);
    const pelixar::Colour drawing = screen->drawing_colour();
    check(drawing <= 3, "the drawing colour is a colour number");

    screen->turtle_draw(commands);

    check(screen->drawing_colour() == drawing, "the turtle keeps the drawing colour");
    check(screen->cursor() == (pelixar::TextCursor{7, 9}), "the turtle leaves the text cursor alone");
    const pelixar::Point last = screen->last_point();
    check(std::abs(last.x) <= 32767 && std::abs(last.y) <= 32767, "the last point stays in range");
    const auto& after_pixels = screen->pixels();
    const auto& before_pixels = before->pixels();
    for (std::size_t i = 0; i < after_pixels.size(); ++i) {
        check(after_pixels[i] == before_pixels[i] || after_pixels[i] == drawing,
              "the turtle draws only in the drawing colour");
    }
    return 0;
}

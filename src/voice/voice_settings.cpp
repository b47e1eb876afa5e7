/*
 * Checks a speed's shape first, then its value, so signs, blanks and exponents never reach the
 * number reader.
 */
#include "voice/voice_settings.hpp"

#include <algorithm>
#include <charconv>
#include <regex>
#include <string>
#include <system_error>

namespace pelixar {

std::optional<double> voice_speed_in(std::string_view text)
{
    static const std::regex pattern(speed_pattern.begin(), speed_pattern.end());
    if (!std::regex_match(text.begin(), text.end(), pattern)) {
        return std::nullopt;
    }
    std::string number(text);
    // from_chars knows only the point: "0,8" would stop after the 0.
    std::replace(number.begin(), number.end(), ',', '.');
    double speed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), speed);
    // Both bounds are accepted: "1,5" gives 1.5, "1.6" nothing.
    if (error != std::errc{} || end != number.data() + number.size() || speed < speed_range.slowest ||
        speed > speed_range.fastest) {
        return std::nullopt;
    }
    return speed;
}

}  // namespace pelixar

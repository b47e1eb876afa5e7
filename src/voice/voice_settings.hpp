// The voice's settings, the same for the window's voice and the page's: the
// speed a teacher chooses (`pelixar --velocita N`, the page's ?velocita=N) and
// the words said when the voice is switched on. The page's script is given
// them by its build (page_rules_main.cpp writes them into web/voice.js), so
// that the page has them before the lesson's module has loaded.
#pragma once

#include <optional>
#include <string_view>

namespace pelixar {

// The voice's speed: a factor of its own pace, from the slowest to the fastest.
struct SpeedRange {
    double slowest;
    double fastest;
};
inline constexpr SpeedRange speed_range{0.5, 1.5};
inline constexpr double usual_speed = 1.0;

// A speed's text: digits, then a point or a comma and digits ("0.8", "0,8").
// An ECMAScript regular expression, which C++ and the page's script both read.
inline constexpr std::string_view speed_pattern = "^[0-9]+([.,][0-9]+)?$";

// The speed a text writes, where it is one within speed_range.
std::optional<double> voice_speed_in(std::string_view text);

// Said when the voice is switched on.
inline constexpr std::string_view switched_on_words = "voce attiva";

}  // namespace pelixar

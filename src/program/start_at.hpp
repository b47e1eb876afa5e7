// Where a run starts: at the title screen, as always, or at one exercise's
// demo question, for a lesson about that exercise (--esercizio N, the page's
// ?esercizio=N). A run that starts at exercise N is the run of a pupil who
// pressed Enter at the title and typed N and Enter at the menu: the title and
// the menu run on those three keys, so the surface and every field of the
// lesson's state (menu_choice = N included) are what those keys make them,
// before anything is shown or said. "*" leads back to the menu as always.
#pragma once

#include <optional>
#include <string_view>

#include "screen/keyboard.hpp"

namespace pelixar {

// The exercises of the menu are numbered from 1 to 6.
inline constexpr int first_exercise = 1;
inline constexpr int last_exercise = 6;

// The exercise a text names: exactly one digit from 1 to 6; nothing for any
// other text ("0", "7", "x", " 1", "1.0", "").
std::optional<int> exercise_named(std::string_view text);

// A keyboard that hands the lesson the keys from the title to exercise N's
// demo question before any key of the keyboard it wraps, which is asked for
// nothing until then: so a frontend beneath shows no frame and the voice says
// nothing of the title and the menu. With no exercise it only passes the keys
// on.
class StartAtExercise : public PassingKeyboard {
public:
    StartAtExercise(Keyboard& keys, std::optional<int> exercise);
    Key next_key(const Surface& screen) override;

private:
    std::string_view opening_;  // the keys still to hand over, '\n' for Enter
};

}  // namespace pelixar

/*
 * Puts an exercise's opening keys in front of a wrapped keyboard, so that the title and the menu
 * are answered before the first real key is asked for.
 */
#include "program/start_at.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pelixar {

namespace {

// Enter at the title, then the exercise's number and Enter at the menu.
constexpr std::array<std::string_view, last_exercise> opening_keys = {"\n1\n", "\n2\n", "\n3\n",
                                                                      "\n4\n", "\n5\n", "\n6\n"};

}  // namespace

std::optional<int> exercise_named(std::string_view text)
{
    // The size is tested first, so an empty text never reaches text[0].
    if (text.size() != 1 || text[0] < '0' + first_exercise || text[0] > '0' + last_exercise) {
        return std::nullopt;
    }
    return text[0] - '0';
}

// Exercise 3 takes index 2, the keys "\n3\n". A number outside 1 to 6 makes at() throw
// std::out_of_range.
StartAtExercise::StartAtExercise(Keyboard& keys, std::optional<int> exercise)
    : PassingKeyboard(keys),
      opening_(exercise ? opening_keys.at(static_cast<std::size_t>(*exercise - first_exercise))
                        : std::string_view())
{
}

Key StartAtExercise::next_key(const Surface& screen)
{
    if (opening_.empty()) {
        return PassingKeyboard::next_key(screen);
    }
    const char key = opening_.front();
    opening_.remove_prefix(1);
    return key == '\n' ? Key::enter() : Key::character(static_cast<std::uint8_t>(key));
}

}  // namespace pelixar

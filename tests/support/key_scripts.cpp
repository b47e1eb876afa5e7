/*
 * Builds key scripts by appending each stage's keys in playing order, so a script for a later
 * stage starts with the whole path to it. Nothing runs until the bytes become keys in run_keys or
 * the LessonOnItsOwn constructor.
 */
#include "support/key_scripts.hpp"

#include "screen/numbers.hpp"

namespace pelixar::test_support {

ScriptedRun run_keys(std::string_view keys)
{
    return run_script(keys_from_bytes(keys));
}

std::string enters(int count)
{
    return repeat_char(count, '\n');
}

std::string to_exercise(int choice, bool demo)
{
    std::string keys = "\n";
    keys += std::to_string(choice);
    keys += demo ? "\ns\n" : "\nn\n";
    return keys;
}

std::string to_board_piece(int exercise, int number, bool demo,
                           const std::function<std::string(int)>& right_keys)
{
    std::string keys = to_exercise(exercise, demo) + board_opening;
    // Stops before `number`: piece 3 gets the answers to 1 and 2, piece 1 none.
    for (int earlier = 1; earlier < number; ++earlier) {
        keys += right_keys(earlier);
    }
    return keys;
}

std::string coloured_demo_sentence(int number)
{
    // Figure 1 reads entry 0; at() throws for numbers outside 1 to 12.
    return "LA FIGURA  " + std::to_string(number) + " E' UN  " +
           std::string(coloured_first_texts.at(static_cast<std::size_t>(number - 1)));
}

LessonOnItsOwn::LessonOnItsOwn(std::string_view keys) : keyboard(keys_from_bytes(keys)), lesson(keyboard)
{
    lesson.state.board_left = 10;
    lesson.state.cell_width = 20;
    lesson.state.board_cells = 8;
}

}  // namespace pelixar::test_support

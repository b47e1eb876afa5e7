// Only "p" and "no" in lower case are command words: "P", "NO" and "No" are
// answers like any other.
#include <gtest/gtest.h>

#include <string>

#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// Exercise 1 up to its first question, "LA FIGURA 1 E' UN ?": the grid's
// Enter wait and the five cuts' waits.
std::string to_first_figure_name()
{
    return to_exercise(1) + "\n\n\n\n\n\n";
}

TEST(CommandWordCase, ACapitalPOrNoAtAFigureNameIsAWrongName)
{
    for (const std::string answer : {"P", "NO", "No", "nO"}) {
        // The answer, then the Enter that takes the wrong answer's panel.
        const ScriptedRun run = run_keys(to_first_figure_name() + answer + "\n\n");
        const Surface& s = run.lesson->screen;
        EXPECT_EQ(run.lesson->state.errors, 1) << answer;
        EXPECT_EQ(run.lesson->state.points, -100) << answer;
        EXPECT_EQ(run.lesson->state.demo_mode, 0) << answer;
        EXPECT_EQ(row_text(s, 1), "ERRORI  1          PUNTI -100") << answer;
        EXPECT_EQ(text_at(s, 18, 28, 35), cp437("giusto è")) << answer;
        EXPECT_EQ(text_at(s, 20, 28, 36), "TRIANGOLO") << answer;
    }
}

TEST(CommandWordCase, ALowerCasePTurnsDemoModeOnWithoutAnError)
{
    const ScriptedRun run = run_keys(to_first_figure_name() + "p\n");
    EXPECT_EQ(run.lesson->state.demo_mode, 1);
    EXPECT_EQ(run.lesson->state.errors, 0);
    EXPECT_EQ(run.lesson->state.points, 0);
    EXPECT_EQ(row_text(run.lesson->screen, 21), "LA FIGURA  1 E' UN  TRIANGOLO");
}

TEST(CommandWordCase, OnlyALowerCaseNoTurnsDemoModeOff)
{
    const struct {
        const char* typed;
        float demo_mode;
    } cases[] = {{"no", 0}, {"NO", 1}, {"No", 1}, {"P", 1}};
    for (const auto& c : cases) {
        // "p" at the first question, then c.typed at the demo answer's Enter wait.
        const ScriptedRun run = run_keys(to_first_figure_name() + "p\n" + c.typed + "\n");
        EXPECT_EQ(run.lesson->state.demo_mode, c.demo_mode) << c.typed;
        EXPECT_EQ(run.lesson->state.errors, 0) << c.typed;
        EXPECT_EQ(row_text(run.lesson->screen, 22).substr(0, 21), "LA FIGURA  2  E' UN ?") << c.typed;
    }
}

}  // namespace
}  // namespace pelixar

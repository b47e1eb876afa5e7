/*
 * Runs the program from its title on a fixed string of keys and looks at the screen and the lesson
 * state where the run stops. When the keys run out the status is waiting, and a minus ends the
 * program instead. The keys therefore follow the order of the waits: an Enter for the title, a
 * choice for the menu, then an answer to the demo question. A test reaches a later screen by
 * putting the keys of the earlier ones in front.
 */
#include <gtest/gtest.h>

#include <string>

#include "program/scripted_run.hpp"
#include "program/start_up.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

const std::string demo_question = " demo           (s/n)";

TEST(TitleScreen, ShowsItsTextsAtTheirRowsAndColumnsAndWaitsForEnter)
{
    // With no keys the run stops at its first wait, so this is the title as a user finds it.
    const ScriptedRun run = run_keys("");
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(run.status, RunStatus::waiting);
    EXPECT_EQ(text_at(s, 4, 12, 26), "PROGETTO  LUMIA");
    EXPECT_EQ(row_text(s, 8), "       DIDATTICA DELLA MATEMATICA");
    EXPECT_EQ(row_text(s, 10), "AUTORE :");
    // The last column follows from the length of the author line, which starts at column 10.
    EXPECT_EQ(text_at(s, 12, 10, 9 + static_cast<int>(default_author_line().size())), default_author_line());
    EXPECT_EQ(text_at(s, 18, 1, 1), "P");
    EXPECT_EQ(row_text(s, 21), std::string(24, ' ') + "INVIO");
    EXPECT_EQ(row_text(s, 23), "* =inizio  - =uscita");
    EXPECT_EQ(s.cursor(), (TextCursor{21, 31}));
    // The title's box colours: magenta behind the title, cyan behind the author.
    EXPECT_EQ(s.pixel(60, 12), 2);
    EXPECT_EQ(s.pixel(60, 90), 1);
    EXPECT_EQ(s.pixel(60, 130), 1);
    EXPECT_EQ(s.background_colour(), 1);
}

TEST(TitleScreen, EnterOrStarLeadsToTheMenuAndMinusEndsTheProgram)
{
    // Other text, here "p", leads to the menu just as an empty line does.
    for (const char* keys : {"\n", "*\n", "p\n"}) {
        const ScriptedRun run = run_keys(keys);
        EXPECT_EQ(row_text(run.lesson->screen, 2), " nomi delle figure del PELIXAR------>1") << keys;
        EXPECT_EQ(row_text(run.lesson->screen, 16), "    fai la tua scelta") << keys;
        EXPECT_EQ(run.lesson->state.board_cells, 8) << keys;
    }
    const ScriptedRun ended = run_keys("-\n");
    EXPECT_EQ(ended.status, RunStatus::ended);
    // Both the minus and its Enter are consumed before the program ends.
    EXPECT_EQ(ended.keyboard->keys_used(), 2U);
}

TEST(MainMenu, ShowsTheSixExercisesAndTheHelpLine)
{
    const ScriptedRun run = run_keys("\n");
    const Surface& s = run.lesson->screen;
    for (int row = 1; row <= text_rows; ++row) {
        EXPECT_EQ(s.text_row(row), menu_text_row(row)) << "row " << row;
    }
    // The prompt's last letter is in column 21, so one blank column separates it from the typing.
    EXPECT_EQ(s.cursor(), (TextCursor{16, 23}));
    EXPECT_EQ(run.lesson->state.row_top, 20);
    EXPECT_EQ(run.lesson->state.cell_width, 20);
    EXPECT_EQ(run.lesson->state.board_left, 10);
}

TEST(MainMenu, RefusesChoicesOutsideOneToSixWithoutAMessage)
{
    for (const char* choice : {"0", "7", "abc", "", "p", "99"}) {
        // The first Enter passes the title; the choice and its own Enter then go to the menu.
        const ScriptedRun run = run_keys(std::string("\n").append(choice).append("\n"));
        const Surface& s = run.lesson->screen;
        EXPECT_EQ(row_text(s, 16), "    fai la tua scelta") << choice;
        // The row under the prompt stays blank, so a refusal leaves no trace such as "Redo from
        // start".
        EXPECT_EQ(row_text(s, 17), "") << choice;
        EXPECT_EQ(row_text(s, 2), " nomi delle figure del PELIXAR------>1") << choice;
    }
}

TEST(MainMenu, AcceptsAnyOtherNumberAndAsksTheDemoQuestion)
{
    const struct {
        const char* choice;
        // The choice is kept as a float and not rounded: 2.5 stays 2.5, -1 passes as well, and "3
        // cose" counts as its leading 3. The values compare exactly because a float holds them
        // without error.
        float value;
    } cases[] = {{"6.0", 6}, {"-1", -1}, {"2.5", 2.5F}, {"1", 1}, {"3 cose", 3}};
    for (const auto& c : cases) {
        const ScriptedRun run = run_keys(std::string("\n").append(c.choice).append("\n"));
        EXPECT_EQ(run.lesson->state.menu_choice, c.value) << c.choice;
        EXPECT_EQ(row_text(run.lesson->screen, 14), demo_question) << c.choice;
        EXPECT_EQ(row_text(run.lesson->screen, 2), "") << "the screen is cleared for the demo question";
        EXPECT_EQ(row_text(run.lesson->screen, 23), "") << "no help line at the demo question";
    }
}

TEST(MainMenu, MinusEndsTheProgramAndStarShowsTheMenuAgain)
{
    EXPECT_EQ(run_keys("\n-\n").status, RunStatus::ended);
    // The same minus ends the program one wait later, at the demo question.
    EXPECT_EQ(run_keys("\n3\n-\n").status, RunStatus::ended);
    const ScriptedRun again = run_keys("\n3\n*\n");
    EXPECT_EQ(row_text(again.lesson->screen, 16), "    fai la tua scelta");
    // Row 14 held the demo question, so a blank row shows that the menu replaced it.
    EXPECT_EQ(row_text(again.lesson->screen, 14), "");
}

// The answer is compared as a whole: "si" begins with an s and still means no, and "p" has no
// special meaning here.
TEST(DemoQuestion, OnlySOrCapitalSTurnsDemoModeOn)
{
    const struct {
        const char* answer;
        float demo;
    } cases[] = {{"s", 1}, {"S", 1}, {"n", 0}, {"N", 0}, {"si", 0}, {"SI", 0}, {"", 0}, {"p", 0}, {"no", 0}};
    for (const auto& c : cases) {
        // Choice 99 is refused, so the run stops at the menu after the demo question.
        const ScriptedRun run = run_keys("\n7\n" + std::string("2\n") + c.answer + "\n");
        EXPECT_EQ(run.lesson->state.demo_mode, c.demo) << '"' << c.answer << '"';
    }
}

TEST(StartUp, ScoreStartsAtZeroAndNothingIsShownOfIt)
{
    const ScriptedRun run = run_keys("\n");
    EXPECT_EQ(run.lesson->state.points, 0);
    EXPECT_EQ(run.lesson->state.errors, 0);
    // Row 1 is where the points and errors are printed once a question has been answered.
    EXPECT_EQ(row_text(run.lesson->screen, 1), "");
}

}  // namespace
}  // namespace pelixar

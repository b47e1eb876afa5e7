/*
 * Checks the fractions exercise by typing scripts of keys and reading the screen, the cursor and
 * the score. Stage A asks the numerator and denominator of each piece, stage B the fractions of
 * 64, first as divisions and then as a list, and stage C the denominators alone. The scripts of
 * right answers for A and B, joined in that order, lead to the later places. The numerator, the
 * denominators and stage B each treat an empty line or a zero in their own way, so each has its
 * own table of answers.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "program/scripted_run.hpp"
#include "screen/numbers.hpp"
#include "support/board_pieces.hpp"
#include "support/key_scripts.hpp"
#include "support/run_checks.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

const std::string numerator_question = "NUMERATORE DELLA FRAZIONE ";
const std::string denominator_question = "DENOMINATORE DELLA FRAZIONE ";

// The label " 1 / n " of a fraction's piece.
std::string fraction_label(const FractionPiece& piece)
{
    return " 1 / " + std::to_string(piece.denominator) + " ";
}

// One question of stage B, used for both the division and the list. The answer is 64 / n, as 64 /
// 16 = 4, and the blanks in the texts count, since they are compared column by column.
struct PartOf64 {
    int n;
    const char* fraction;  // from column 22
    const char* division;  // from column 23
    const char* answer;
};

constexpr std::array<PartOf64, 6> parts = {{
    {2, " 1 / 2 DI 64=", " 64 : 2 ", "32"},
    {4, " 1 / 4 DI 64=", " 64 : 4 ", "16"},
    {8, " 1 / 8 DI 64=", " 64 : 8 ", "8"},
    {16, " 1 / 16 DI 64=", " 64 : 16 ", "4"},
    {32, " 1 / 32 DI 64=", " 64 : 32 ", "2"},
    {64, " 1 / 64 DI 64=", " 64 : 64 ", "1"},
}};

std::string stage_a_right()
{
    // The numerator is 1 for every piece. No Enter wait follows a right answer in this stage,
    // unlike in stage C.
    std::string keys;
    for (const FractionPiece& entry : fraction_pieces) {
        keys += "1\n" + std::to_string(entry.denominator) + "\n";
    }
    return keys;
}

std::string stage_b_right()
{
    std::string keys;
    for (int form = 1; form <= 2; ++form) {
        for (const PartOf64& part : parts) {
            keys += std::string(part.answer) + "\n";
        }
    }
    // A single Enter wait closes the stage after the list; none stands between the two forms.
    return keys + "\n";
}

TEST(FractionsExercise, APupilWhoAnswersEverythingRightAtTheFirstTryGoesThroughThreeStagesToTheMenu)
{
    std::vector<Step> steps;
    float points = 0;
    std::string typed;  // the keys since the step before, checked at the next place
    // The keys gathered so far go with the first place looked at after them and are then cleared,
    // so further checks of the same screen type nothing.
    const auto see = [&](int row, int column, const std::string& text) {
        steps.push_back({typed, row, column, text, points, 0});
        typed.clear();
    };
    // Only notes the keys and the award; their effect is tested by the next `see`.
    const auto answer = [&](const std::string& keys, float award) {
        typed += keys;
        points += award;
    };
    for (const FractionPiece& entry : fraction_pieces) {
        see(entry.label_row, entry.label_column, fraction_label(entry));
        see(21, 1, numerator_question);
        see(22, 1, "NUMERO  ?   ");
        answer("1\n", 100);
        see(21, 1, denominator_question);
        see(22, 1, "NUMERO ?  ");
        see(entry.label_row, entry.label_column, fraction_label(entry));
        // The numerator's 100 points are in before the denominator is asked, so the total here is
        // 100 for the first piece and 300 for the second.
        see(1, 20, "PUNTI " + print_form(points));
        answer(std::to_string(entry.denominator) + "\n", 100);
    }
    for (const PartOf64& part : parts) {
        see(6, 22, part.fraction);
        see(8, 23, part.division);
        see(8, 34, "= ");
        // Stage B earns nothing, so the total stays at 1200 through both forms.
        answer(std::string(part.answer) + "\n", 0);
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const PartOf64& part = parts.at(k);
        const int row = 7 + 2 * static_cast<int>(k);
        see(row, 22, part.fraction);
        answer(std::string(part.answer) + "\n", 0);
        see(row, 22, std::string(part.fraction) + " " + part.answer + " ");
    }
    see(7, 22, " 1 / 2 DI 64= 32 ");
    see(22, 1, "INVIO ");
    answer("\n", 0);
    for (const FractionPiece& entry : fraction_pieces) {
        see(entry.label_row, entry.label_column, " 1 /    ");
        see(21, 1, "DENOMINATORE DELLA FRAZIONE");
        answer(std::to_string(entry.denominator) + "\n", 100);
        // The text " 1 / " is five characters long, so the denominator starts five columns after
        // the label: at 3 + 5 = 8 for the first piece.
        see(entry.label_row, entry.label_column + 5, std::to_string(entry.denominator));
        see(22, 1, "INVIO ");
        answer("\n", 0);
    }
    see(22, 1, "invio ");
    answer("\n", 0);
    see(16, 1, "    fai la tua scelta ");
    see(8, 1, " frazioni   ------>4");
    run_steps(to_exercise(4), steps);

    // The same way in one script, with stage C written out. Each denominator has its own Enter
    // wait, and the last line end leaves the final "invio". The total is 6 * 200 + 6 * 100 = 1800.
    const ScriptedRun menu =
        run_keys(to_exercise(4) + stage_a_right() + stage_b_right() + "4\n\n16\n\n8\n\n8\n\n4\n\n8\n\n\n");
    EXPECT_EQ(menu.lesson->state.points, 1800);
    EXPECT_EQ(menu.lesson->screen.cursor(), (TextCursor{16, 23}));
}

TEST(FractionsExercise, TheQuestionsWaitWhereTheyAreTyped)
{
    const std::string start = to_exercise(4);
    // The six answers from 32 to 1 finish the divisions and leave the list's first line open on
    // row 7; one more 32 moves the question to row 9.
    const struct {
        std::string keys;
        TextCursor cursor;
    } places[] = {
        {"", {22, 13}},
        {"1\n", {22, 11}},
        {stage_a_right(), {8, 36}},
        {stage_a_right() + "32\n16\n8\n4\n2\n1\n", {7, 37}},
        {stage_a_right() + "32\n16\n8\n4\n2\n1\n32\n", {9, 37}},
        {stage_a_right() + stage_b_right(), {10, 8}},
        {stage_a_right() + stage_b_right() + "4\n\n16\n\n8\n\n", {7, 21}},
        {stage_a_right() + stage_b_right() + "4\n\n16\n\n8\n\n8\n\n4\n\n8\n\n", {22, 6}},
    };
    for (const auto& place : places) {
        const ScriptedRun run = run_keys(start + place.keys);
        EXPECT_EQ(run.lesson->screen.cursor(), place.cursor) << place.keys;
        EXPECT_EQ(run.status, RunStatus::waiting);
    }
}

// The report names the number that was read, not the text typed: "uno" is reported as 0.
const char* const zero_report = "HAI SCRITTO  0  GUARDA MEGLIO";
const char* const one_report = "HAI SCRITTO  1  GUARDA MEGLIO";

TEST(FractionsExercise, AtTheNumeratorQuestionOnlyAnEmptyLineIsReadAgainAndOneQuarterIsRight)
{
    // The last two numbers are the points on arrival and those a right answer adds.
    const NumericQuestionSeen numerator{to_exercise(4), "NUMERATORE DELLA FRAZIONE", {22, 13}, 0, 100};
    // The number at the front is what counts, so "1/4" reads as 1 and is right here.
    const AnswerCase cases[] = {
        {"", Outcome::read_again, ""},        {"   ", Outcome::read_again, ""},
        {"0", Outcome::wrong, zero_report},   {"no", Outcome::wrong, zero_report},
        {"uno", Outcome::wrong, zero_report}, {"2", Outcome::wrong, "HAI SCRITTO  2  GUARDA MEGLIO"},
        {"1/4", Outcome::right, ""},          {"1", Outcome::right, ""},
    };
    for (const AnswerCase& c : cases) {
        expect_outcome(numerator, c);
    }
}

TEST(FractionsExercise, AtBothDenominatorQuestionsWhatReadsAsZeroIsReadAgainAndOneQuarterIsWrong)
{
    const NumericQuestionSeen stage_a{
        to_exercise(4) + "1\n", "DENOMINATORE DELLA FRAZIONE", {22, 11}, 100, 100};
    const NumericQuestionSeen stage_c{to_exercise(4) + stage_a_right() + stage_b_right(),
                                      "DENOMINATORE DELLA FRAZIONE",
                                      {10, 8},
                                      1200,
                                      100};
    // The first piece is a quarter, so 4 is right in both stages and one table serves them. Here
    // the 1 read from "1/4" is wrong.
    const AnswerCase cases[] = {
        {"", Outcome::read_again, ""},
        {"0", Outcome::read_again, ""},
        {"quattro", Outcome::read_again, ""},
        {"no", Outcome::read_again, ""},
        {"1/4", Outcome::wrong, one_report},
        {"8", Outcome::wrong, "HAI SCRITTO  8  GUARDA MEGLIO"},
        {"4", Outcome::right, ""},
    };
    for (const NumericQuestionSeen& q : {stage_a, stage_c}) {
        for (const AnswerCase& c : cases) {
            expect_outcome(q, c);
        }
    }
}

TEST(FractionsExercise, InTheFractionsOf64EveryOtherAnswerIsWrongAnEmptyLineIncluded)
{
    const std::string to_stage_b = to_exercise(4) + stage_a_right();
    const NumericQuestionSeen divided{to_stage_b, "", {8, 36}, 1200, 0};
    const NumericQuestionSeen listed{to_stage_b + "32\n16\n8\n4\n2\n1\n", "", {7, 37}, 1200, 0};
    // Both forms open with 1 / 2 of 64, so 32 is right in each. An empty line is judged as 0
    // instead of being read again.
    const AnswerCase cases[] = {
        {"", Outcome::wrong, zero_report},
        {"0", Outcome::wrong, zero_report},
        {"trentadue", Outcome::wrong, zero_report},
        {"64", Outcome::wrong, "HAI SCRITTO  64  GUARDA MEGLIO"},
        {"32", Outcome::right, ""},
    };
    for (const NumericQuestionSeen& q : {divided, listed}) {
        for (const AnswerCase& c : cases) {
            expect_outcome(q, c);
        }
    }
}

TEST(FractionsExercise, ThePanelAlwaysShowsTheValueBeingAsked)
{
    const std::string start = to_exercise(4);
    const std::string to_stage_b = start + stage_a_right();
    const std::string to_stage_c = to_stage_b + stage_b_right();
    // Each script ends with a wrong answer and the Enter that leaves its report. Several go
    // through right answers first, so that a value kept from an earlier question would show: after
    // a right 1 and 4, the second piece's denominator answered with 4 must bring up 16.
    const struct {
        std::string keys;  // up to the panel's Enter wait
        const char* panel;
        float errors;
    } cases[] = {
        {start + "2\n\n", " 1 ", 1},
        {start + "1\n8\n\n", " 4 ", 1},
        {start + "1\n8\n\n\n4\n2\n\n", " 1 ", 2},
        {start + "1\n4\n1\n4\n\n", " 16 ", 1},
        {to_stage_b + "\n\n", " 32 ", 1},
        {to_stage_b + "32\n16\n8\n4\n2\n5\n\n", " 1 ", 1},
        {to_stage_b + "32\n16\n8\n4\n2\n1\n\n\n", " 32 ", 1},
        {to_stage_b + "32\n16\n8\n4\n2\n1\n32\n16\n8\n4\n2\n3\n\n", " 1 ", 1},
        {to_stage_c + "1/4\n\n", " 4 ", 1},
        {to_stage_c + "4\n\n4\n\n", " 16 ", 1},
    };
    for (const auto& c : cases) {
        const ScriptedRun run = run_keys(c.keys);
        const Surface& s = run.lesson->screen;
        EXPECT_EQ(text_at(s, 18, 28, 35), cp437("giusto è")) << c.keys;
        // The last column follows from the text's length: " 16 " has four characters, so columns
        // 28 to 31 are read.
        EXPECT_EQ(text_at(s, 19, 28, 27 + static_cast<int>(std::string(c.panel).size())), c.panel) << c.keys;
        EXPECT_EQ(run.lesson->state.errors, c.errors) << c.keys;
        EXPECT_EQ(run.lesson->state.answer_is_text, 0) << c.keys;
    }
}

TEST(FractionsExercise, AfterAWrongAnswerTheSameQuestionIsAskedAgainAtItsPlace)
{
    // Three line ends enter the wrong answer and leave the report and the panel. The total drops
    // from 1200 to 1100, and the right answer that follows adds nothing in this stage.
    const std::string to_stage_b = to_exercise(4) + stage_a_right();
    // The division row: the four blanks erase the wrong answer before the prompt.
    run_steps(to_stage_b, {
                              {"5\n\n\n", 8, 23, " 64 : 2    =     ", 1100, 1},
                              {"", 6, 22, " 1 / 2 DI 64=", 1100, 1},
                              {"32\n", 8, 23, " 64 : 4 ", 1100, 1},
                          });
    run_steps(to_stage_b + "32\n16\n8\n4\n2\n1\n", {
                                                       {"33\n\n\n", 7, 22, " 1 / 2 DI 64=    ", 1100, 1},
                                                       {"32\n", 7, 22, " 1 / 2 DI 64= 32 ", 1100, 1},
                                                   });
    // The hidden label blanks the wrong denominator typed on the board.
    run_steps(to_stage_b + stage_b_right(), {
                                                {"16\n", 10, 3, " 1 / 16 ", 1200, 1},
                                                {"\n\n", 10, 3, " 1 /    ", 1100, 1},
                                                {"", 21, 1, "DENOMINATORE DELLA FRAZIONE", 1100, 1},
                                                {"4\n", 10, 3, " 1 / 4  ", 1200, 1},
                                            });
    // The 100 points of the right numerator and the loss cancel out, which leaves 0 with one
    // error; the denominator answered again then brings 100.
    run_steps(to_exercise(4), {
                                  {"1\n2\n\n\n", 21, 1, denominator_question, 0, 1},
                                  {"", 10, 3, " 1 / 4 ", 0, 1},
                                  {"4\n", 18, 4, " 1 / 16 ", 100, 1},
                              });
}

TEST(FractionsExercise, InDemoModeEveryAnswerIsShownAndNothingIsScored)
{
    const std::string start = to_exercise(4, true);
    // Each question takes two Enters, one to show the answer and one to go on. A typed "7" is not
    // judged: the 4 is shown all the same.
    run_steps(start, {
                         {"", 21, 1, numerator_question, 0, 0},
                         {"\n", 22, 1, " 1 ", 0, 0},
                         {"", 23, 1, demo_wait_row, 0, 0},
                         {"\n", 21, 1, denominator_question, 0, 0},
                         {"", 22, 1, "NUMERO ?  ", 0, 0},
                         {"7\n", 22, 1, " 4 ", 0, 0},
                         {"", 23, 1, demo_wait_row, 0, 0},
                         {"\n", 18, 4, " 1 / 16 ", 0, 0},
                         {"", 21, 1, numerator_question, 0, 0},
                     });

    // Six pieces with two questions each, at two Enters a question, make 24.
    const std::string stage_b = start + enters(24);
    const std::string blanks(17, ' ');
    // A division takes three Enters: the first shows the result in its own row, the second writes
    // it after the fraction and the third asks the next one.
    run_steps(stage_b, {
                           {"", 6, 22, " 1 / 2 DI 64=", 0, 0},
                           {"\n", 8, 23, " 64 : 2  = 32 ", 0, 0},
                           {"", 6, 22, " 1 / 2 DI 64=    ", 0, 0},
                           {"", 23, 1, demo_wait_row, 0, 0},
                           {"\n", 6, 22, " 1 / 2 DI 64= 32 ", 0, 0},
                           {"", 23, 1, demo_wait_row, 0, 0},
                           {"\n", 6, 22, " 1 / 4 DI 64=" + std::string(5, ' '), 0, 0},
                           {"", 7, 23, blanks, 0, 0},
                           {"", 8, 23, " 64 : 4    =     ", 0, 0},
                       });

    // Six divisions at three Enters each make 18.
    const std::string list = stage_b + enters(18);
    // The list has no demo wait: one Enter writes the answer and asks the next line at once, with
    // the help line on row 23. Five more fill the list down to row 17.
    run_steps(list, {
                        {"", 7, 22, " 1 / 2 DI 64=", 0, 0},
                        {"\n", 7, 22, " 1 / 2 DI 64= 32 ", 0, 0},
                        {"", 9, 22, " 1 / 4 DI 64=", 0, 0},
                        {"", 23, 1, help_line + std::string(20, ' '), 0, 0},
                        {"\n\n\n\n\n", 17, 22, " 1 / 64 DI 64= 1 ", 0, 0},
                        {"", 11, 22, " 1 / 8 DI 64= 8 ", 0, 0},
                        {"", 22, 1, "INVIO ", 0, 0},
                    });

    // Six Enters fill the list and the seventh leaves the wait after it.
    const std::string stage_c = list + enters(7);
    run_steps(stage_c, {
                           {"", 10, 3, " 1 /    ", 0, 0},
                           {"\n", 10, 3, " 1 / 4 ", 0, 0},
                           {"", 23, 1, demo_wait_row, 0, 0},
                           {"\n", 22, 1, "INVIO ", 0, 0},
                           {"\n", 18, 4, " 1 /    ", 0, 0},
                       });

    // Six pieces at three Enters each make 18 and stop at the final wait; the nineteenth brings
    // the menu.
    const ScriptedRun menu = run_keys(stage_c + enters(18));
    EXPECT_EQ(row_text(menu.lesson->screen, 22), "invio");
    const ScriptedRun done = run_keys(stage_c + enters(19));
    EXPECT_EQ(row_text(done.lesson->screen, 16), "    fai la tua scelta");
    EXPECT_EQ(done.lesson->state.points, 0);
    EXPECT_EQ(done.lesson->state.errors, 0);
}

TEST(FractionsExercise, PAtTheNumeratorQuestionShowsItAtOnce)
{
    // One line is enough: "p" turns demo mode on and the open question shows its answer without
    // another Enter.
    const ScriptedRun run = run_keys(to_exercise(4) + "p\n");
    EXPECT_EQ(run.lesson->state.demo_mode, 1);
    EXPECT_EQ(text_at(run.lesson->screen, 22, 1, 3), " 1 ");
    EXPECT_EQ(row_text(run.lesson->screen, 23), demo_wait_row);
    EXPECT_EQ(run.lesson->state.points, 0);
}

}  // namespace
}  // namespace pelixar

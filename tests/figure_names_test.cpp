/*
 * Checks the exercise that asks the names of a cut board's seven pieces in two passes, by typing
 * whole scripts of keys and then reading the screen and the lesson's state. Each run starts from
 * the title, so a place in the exercise is reached by building the exact keys that lead there.
 * Questions are counted from 0 to 13 over both passes. One Enter too many or too few shifts the
 * later keys to another prompt, so the key builders and the expected points must change together.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "program/scripted_run.hpp"
#include "support/board_pieces.hpp"
#include "support/key_scripts.hpp"
#include "support/run_checks.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// The board's opening and the wait after the last cut.
const std::string opening = board_opening + "\n";
// The second pass's four waits between the cuts; none follows the last.
const std::string second_pass_cuts = enters(4);

// What demo mode and the right-answer panel show for each piece.
constexpr std::array<const char*, 7> shown_right = {"TRIANGOLO", "TRIANGOLO", "quadrato", "ROMBOIDE",
                                                    "TRIANGOLO", "TRIANGOLO", "TRIANGOLO"};

// A right spelling for each question, varied so that every form is met.
constexpr std::array<const char*, 7> right_names = {"t", "T", "q", "r", "TRIANGOLO", "triangolo", "t"};

// The keys of questions first..last-1 (counted over both passes from 0)
// answered right, each followed by its Enter wait.
std::string right_answers(int first, int last)
{
    // The first line end enters the name and the second leaves the wait after it. The range is
    // half open: 0 to 2 gives the keys for "t" and "T", and equal ends give none.
    std::string keys;
    for (int question = first; question < last; ++question) {
        // The second pass cuts the board again before question 7, and its four pauses take an
        // Enter each. A range that starts later, such as 11 to 14, must not hold them.
        if (question == 7) {
            keys += second_pass_cuts;
        }
        keys += std::string(right_names.at(static_cast<std::size_t>(question % 7))) + "\n\n";
    }
    return keys;
}

// From the title to question `question` (0 to 13), the earlier ones right.
std::string to_question(int question, bool demo = false)
{
    // right_answers(0, 7) stops after question 6 and so leaves out the second pass's cuts, which
    // are added here for question 7 alone. From question 8 on the range already holds them, and a
    // second set would reach the questions as empty lines.
    return to_exercise(1, demo) + opening + right_answers(0, question) +
           (question == 7 ? second_pass_cuts : "");
}

std::string question_row(int number)
{
    return "LA FIGURA  " + std::to_string(number) + "  E' UN ?";
}

// Both passes go over the same pieces: question 10 gives index 3, the piece numbered 4.
const BoardPiece& figure_of(int question)
{
    return board_pieces.at(static_cast<std::size_t>(question % 7));
}

// The spelling follows the piece and is not always in capitals: questions 2 and 9 both give
// "quadrato" in small letters.
const char* shown_right_of(int question)
{
    return shown_right.at(static_cast<std::size_t>(question % 7));
}

TEST(FigureNames, OpensOnTheGridAndCutsItOneLineAtEachEnter)
{
    // This `enters` is a number and hides the helper function of the same name inside the loop, so
    // the line ends are built with std::string's count constructor.
    for (int enters = 0; enters <= 5; ++enters) {
        const ScriptedRun run =
            run_keys(to_exercise(1) + std::string(static_cast<std::size_t>(enters), '\n'));
        const Surface& s = run.lesson->screen;
        expect_board_opening(s, enters);
        EXPECT_EQ(text_at(s, 5, 30, 38), std::string(9, ' ')) << "the list of names waits for the last Enter";
    }
}

TEST(FigureNames, ListsTheThreeNamesAndAsksTheFirstPiece)
{
    const ScriptedRun run = run_keys(to_question(0));
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(text_at(s, 5, 30, 40), "TRIANGOLO  ");
    EXPECT_EQ(text_at(s, 7, 30, 40), "QUADRATO   ");
    EXPECT_EQ(text_at(s, 9, 30, 40), "ROMBOIDE   ");
    EXPECT_EQ(text_at(s, 8, 3, 5), " 1 ");
    EXPECT_EQ(row_text(s, 22), question_row(1));
    EXPECT_EQ(s.cursor(), (TextCursor{22, 26}));
    EXPECT_EQ(row_text(s, 23), help_line);
    // The spellings are compared in order as well, so a reordered list fails here even though it
    // would accept the same answers.
    EXPECT_EQ(run.lesson->state.accepted_answers,
              (std::array<std::string, 4>{"TRIANGOLO", "triangolo", "T", "t"}));
}

// Each question is seen in a fresh run with the earlier ones right, so question 9 shows piece 3
// with 9 * 200 = 1800 points.
TEST(FigureNames, FourteenRightAnswersGainTwoHundredEachAndLabelEveryPieceInTurn)
{
    for (int question = 0; question < 14; ++question) {
        const BoardPiece& figure = figure_of(question);
        const ScriptedRun run = run_keys(to_question(question));
        const Surface& s = run.lesson->screen;
        EXPECT_EQ(row_text(s, 22), question_row(figure.number)) << question;
        EXPECT_EQ(label_at(s, figure), piece_label(figure.number)) << question;
        EXPECT_EQ(run.lesson->state.points, 200 * question) << question;
        EXPECT_EQ(run.lesson->state.errors, 0) << question;
        // The second pass has no grid and no list of names.
        const bool second_pass = question >= 7;
        // This pixel belongs to the grid, colour 2 in the first pass and 0 in the second. The next
        // one is colour 2 in both, which tells a board without its grid from an empty screen.
        EXPECT_EQ(s.pixel(100, 36), second_pass ? 0 : 2) << question;
        EXPECT_EQ(s.pixel(10, 100), 2) << question;
        EXPECT_EQ(text_at(s, 5, 30, 38), second_pass ? std::string(9, ' ') : "TRIANGOLO") << question;
    }
}

TEST(FigureNames, AfterEachPassAllSevenPiecesCarryTheirNumbers)
{
    for (const int last : {6, 13}) {
        // Stopped at the Enter wait of the pass's seventh right answer.
        const ScriptedRun run = run_keys(to_question(last) + right_names[6] + "\n");
        const Surface& s = run.lesson->screen;
        for (const BoardPiece& figure : board_pieces) {
            EXPECT_EQ(label_at(s, figure), piece_label(figure.number))
                << "pass ending at " << last << ", piece " << figure.number;
        }
        EXPECT_EQ(row_text(s, 22), "INVIO");
        // Half of the 200 points are in at this wait and the other half comes after its Enter:
        // question 6 gives 6 * 200 + 100 = 1300 here, and question 7 opens with 1400.
        EXPECT_EQ(run.lesson->state.points, 200 * last + 100);
        // The grid and the list of names that these checks look for are there in the first pass
        // only.
        if (last == 6) {
            const std::string path = save_picture(s, "figure_names_first_pass");
            EXPECT_GT(std::filesystem::file_size(path), 0U);
            // What the picture shows: the magenta grid, white cuts with the
            // cyan one, the numbers on the pieces and the list of names.
            EXPECT_EQ(s.pixel(130, 84), 1);
            EXPECT_EQ(s.pixel(100, 36), 2);
            EXPECT_EQ(s.pixel(100, 76), 3);
            EXPECT_GT(count_colour(s, 10, 20, 170, 148, 2), 1500);
            EXPECT_EQ(count_colour(s, 171, 9, 319, 199, 2), 0) << "nothing of the board right of it";
            EXPECT_EQ(text_at(s, 7, 30, 37), "QUADRATO");
        }
    }
}

TEST(FigureNames, AllFourteenRightAtTheFirstTryLeadBackToTheMenu)
{
    // No keys follow the last answer's wait, so its Enter alone has to bring back the menu.
    const ScriptedRun run = run_keys(to_exercise(1) + opening + right_answers(0, 14));
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(run.status, RunStatus::waiting);
    EXPECT_EQ(run.lesson->state.points, 2800);
    EXPECT_EQ(run.lesson->state.errors, 0);
    EXPECT_EQ(row_text(s, 2), " nomi delle figure del PELIXAR------>1");
    EXPECT_EQ(row_text(s, 16), "    fai la tua scelta");
    EXPECT_EQ(row_text(s, 1), "") << "the screen was cleared for the menu";
    EXPECT_EQ(run.lesson->state.figure_number, 0) << "start_lesson resets it";
}

// A name is right in capitals, in small letters or as its initial in either case. A mixed form
// such as "Triangolo" is wrong, and so is the name of another shape. Question 10 asks piece 4
// again, to check that the spellings follow the piece into the second pass.
TEST(FigureNames, EachQuestionTakesOnlyItsOwnFourSpellings)
{
    const struct {
        int question;
        std::vector<const char*> right;
        std::vector<const char*> wrong;
    } cases[] = {
        {0, {"TRIANGOLO", "triangolo", "T", "t"}, {"Triangolo", "QUADRATO", "q", "TRIANGOLI", "tt"}},
        {1, {"TRIANGOLO", "triangolo", "T", "t"}, {"triangolO", "r"}},
        {2, {"quadrato", "QUADRATO", "Q", "q"}, {"TRIANGOLO", "Quadrato", "t", "ROMBOIDE"}},
        {3, {"ROMBOIDE", "romboide", "r", "R"}, {"Romboide", "TRIANGOLO", "Q"}},
        {4, {"TRIANGOLO", "triangolo", "T", "t"}, {"ROMBOIDE"}},
        {5, {"TRIANGOLO", "triangolo", "T", "t"}, {"quadrato"}},
        {6, {"TRIANGOLO", "triangolo", "T", "t"}, {"R"}},
        {10, {"ROMBOIDE", "romboide", "r", "R"}, {"Romboide"}},
    };
    for (const auto& c : cases) {
        for (const char* typed : c.right) {
            const ScriptedRun run = run_keys(to_question(c.question) + typed + "\n\n");
            EXPECT_EQ(run.lesson->state.points, 200 * c.question + 200) << c.question << " " << typed;
            EXPECT_EQ(run.lesson->state.errors, 0) << c.question << " " << typed;
        }
        for (const char* typed : c.wrong) {
            const ScriptedRun run = run_keys(to_question(c.question) + typed + "\n\n");
            // The total may go below zero: a wrong name at question 0 gives -100, and at question
            // 10 it gives 2000 - 100 = 1900.
            EXPECT_EQ(run.lesson->state.points, 200 * c.question - 100) << c.question << " " << typed;
            EXPECT_EQ(run.lesson->state.errors, 1) << c.question << " " << typed;
        }
    }
}

TEST(FigureNames, AWrongNameIsReportedThenShownRightAndAskedAgain)
{
    const struct {
        int question;
        const char* typed;
    } cases[] = {{0, "Triangolo"}, {2, "TRIANGOLO"}, {3, "Romboide"}, {9, "TRIANGOLO"}};
    for (const auto& c : cases) {
        const BoardPiece& figure = figure_of(c.question);
        const int points = 200 * c.question;
        const std::string keys = to_question(c.question) + c.typed + "\n";

        const ScriptedRun report = run_keys(keys);
        EXPECT_EQ(row_text(report.lesson->screen, 21),
                  std::string("HAI SCRITTO ") + c.typed + " GUARDA MEGLIO");
        EXPECT_EQ(row_text(report.lesson->screen, 22), "INVIO");
        EXPECT_EQ(report.lesson->state.errors, 1);
        EXPECT_EQ(report.lesson->state.points, points) << "the points go after the Enter wait";

        // One Enter more leaves the report, takes the 100 points and opens the panel.
        const ScriptedRun panel = run_keys(keys + "\n");
        const Surface& p = panel.lesson->screen;
        EXPECT_EQ(text_at(p, 18, 28, 35), cp437("giusto è")) << c.typed;
        // The name is padded to the 12 columns read, so "quadrato" must be followed by four blanks
        // and leftovers of a longer text would fail.
        EXPECT_EQ(text_at(p, 20, 28, 39),
                  (std::string(shown_right_of(c.question)) + std::string(12, ' ')).substr(0, 12))
            << c.typed;
        EXPECT_EQ(row_text(p, 21), std::string(31, ' ') + "INVIO");
        EXPECT_EQ(text_at(p, 1, 1, 10), "ERRORI  1 ");
        EXPECT_EQ(panel.lesson->state.points, points - 100);

        const ScriptedRun again = run_keys(keys + "\n\n");
        const Surface& a = again.lesson->screen;
        EXPECT_EQ(row_text(a, 22), question_row(figure.number)) << c.typed;
        EXPECT_EQ(a.cursor(), (TextCursor{22, 26}));
        EXPECT_EQ(text_at(a, 20, 28, 39), std::string(12, ' '));
        EXPECT_EQ(label_at(a, figure), piece_label(figure.number));

        const ScriptedRun right =
            run_keys(keys + "\n\n" + right_names.at(static_cast<std::size_t>(c.question % 7)) + "\n\n");
        // The second try still earns the full 200: at question 2 the total is 400 - 100 + 200 =
        // 500.
        EXPECT_EQ(right.lesson->state.points, points + 100) << c.typed;
        EXPECT_EQ(right.lesson->state.errors, 1) << c.typed;
    }
}

TEST(FigureNames, AnEmptyLineIsAskedAgainWithoutPenalty)
{
    // Two lines are typed, one empty and one of two blanks, and neither uses up the question. The
    // 600 points come from the three right answers before it.
    const ScriptedRun run = run_keys(to_question(3) + "\n  \n");
    EXPECT_EQ(row_text(run.lesson->screen, 22), question_row(4));
    EXPECT_EQ(run.lesson->screen.cursor(), (TextCursor{22, 26}));
    EXPECT_EQ(run.lesson->state.points, 600);
    EXPECT_EQ(run.lesson->state.errors, 0);
}

TEST(FigureNames, PInTheFirstPassShowsEveryLaterAnswerUntilNoTurnsItOff)
{
    // "p" at the square, then Enter at every question up to the fourth of the
    // second pass, where "no" is typed.
    const std::string to_p = to_question(2) + "p\n";
    std::string keys = to_p;
    for (int question = 2; question < 10; ++question) {
        const BoardPiece& figure = figure_of(question);
        const ScriptedRun shown = run_keys(keys);
        const Surface& s = shown.lesson->screen;
        EXPECT_EQ(row_text(s, 21),
                  "LA FIGURA  " + std::to_string(figure.number) + " E' UN  " + shown_right_of(question))
            << question;
        EXPECT_EQ(row_text(s, 23), demo_wait_row) << question;
        EXPECT_EQ(s.cursor(), (TextCursor{23, 31})) << question;
        EXPECT_EQ(label_at(s, figure), piece_label(figure.number));
        EXPECT_EQ(shown.lesson->state.points, 400) << "nothing is scored in demo mode";
        EXPECT_EQ(shown.lesson->state.errors, 0);
        // This Enter leaves the shown answer, and the line added at the end of the turn belongs to
        // the next question. So "xyz", added when `question` is 8, is typed at question 9, and the
        // last turn ends on the answer shown for question 10.
        keys += "\n";
        if (question == 6) {
            keys += second_pass_cuts;
        }
        // Whatever is typed at the question is not judged.
        keys += question == 8 ? "xyz\n" : "\n";
    }
    EXPECT_EQ(row_text(run_keys(keys).lesson->screen, 21), "LA FIGURA  4 E' UN  ROMBOIDE");

    keys += "\n";
    const ScriptedRun asked = run_keys(keys);
    // The question covers only its own 22 columns of row 22; a line typed
    // there in demo mode stays to its right until a right or wrong answer
    // clears the row.
    EXPECT_EQ(text_at(asked.lesson->screen, 22, 1, 22), question_row(5) + " ");
    EXPECT_EQ(row_text(asked.lesson->screen, 23), help_line);

    // The line "no" does two things: it turns demo mode off and is then judged as an answer, here
    // a wrong one.
    const ScriptedRun off = run_keys(keys + "no\n");
    EXPECT_EQ(off.lesson->state.demo_mode, 0);
    EXPECT_EQ(row_text(off.lesson->screen, 21), "HAI SCRITTO no GUARDA MEGLIO");
    EXPECT_EQ(off.lesson->state.errors, 1);

    const ScriptedRun panel = run_keys(keys + "no\n\n");
    EXPECT_EQ(panel.lesson->state.points, 300);
    EXPECT_EQ(text_at(panel.lesson->screen, 20, 28, 36), "TRIANGOLO");

    // Two Enters pass the report and the panel, and question 11 is asked again, so the right
    // answers start from 11 and not from 12.
    const ScriptedRun rest = run_keys(keys + "no\n\n\n" + right_answers(11, 14));
    EXPECT_EQ(rest.lesson->state.points, 300 + 3 * 200);
    EXPECT_EQ(rest.lesson->state.errors, 1);
    EXPECT_EQ(row_text(rest.lesson->screen, 2), " nomi delle figure del PELIXAR------>1");
}

TEST(FigureNames, DemoModeFromTheMenuShowsAllFourteenAnswersAndScoresNothing)
{
    std::string keys = to_exercise(1, true) + opening;
    for (int question = 0; question < 14; ++question) {
        if (question == 7) {
            keys += second_pass_cuts;
        }
        // The first Enter stands for the name and the second leaves the answer shown, so the count
        // of line ends matches that of a right answer.
        keys += "\n\n";
    }
    const ScriptedRun run = run_keys(keys);
    EXPECT_EQ(row_text(run.lesson->screen, 2), " nomi delle figure del PELIXAR------>1");
    EXPECT_EQ(run.lesson->state.points, 0);
    EXPECT_EQ(run.lesson->state.errors, 0);
}

TEST(FigureNames, StarAtAPauseOfTheCutsLeadsToTheMenuAndMinusEndsTheProgram)
{
    // At a pause of the first pass's cuts, at the wait after them, and at a
    // pause of the second pass's cuts.
    const std::string end_of_first_pass = to_question(6) + right_names[6] + "\n\n";
    for (const std::string& keys : {to_exercise(1) + "\n*\n", to_exercise(1) + "\n\n\n*\n",
                                    to_exercise(1) + "\n\n\n\n\n*\n", end_of_first_pass + "\n\n*\n"}) {
        const ScriptedRun run = run_keys(keys);
        EXPECT_EQ(run.status, RunStatus::waiting);
        EXPECT_EQ(row_text(run.lesson->screen, 2), " nomi delle figure del PELIXAR------>1");
        EXPECT_EQ(row_text(run.lesson->screen, 16), "    fai la tua scelta");
    }

    // In the first pass the grid stands alone until the first Enter, so two Enters reach cut 2.
    const ScriptedRun first = run_keys(to_exercise(1) + "\n\n-\n");
    EXPECT_EQ(first.status, RunStatus::ended);
    EXPECT_EQ(first.lesson->screen.pixel(160, 92), 3) << "cut 2 is drawn";
    EXPECT_EQ(first.lesson->screen.pixel(80, 76), 0) << "cut 3 never is";

    // In the second pass the first cut is drawn without waiting, so the same two Enters reach cut
    // 3.
    const ScriptedRun second = run_keys(end_of_first_pass + "\n\n-\n");
    EXPECT_EQ(second.status, RunStatus::ended);
    EXPECT_EQ(second.lesson->screen.pixel(100, 36), 0) << "no grid in the second pass";
    EXPECT_EQ(second.lesson->screen.pixel(80, 76), 3) << "cut 3 is drawn";
    EXPECT_EQ(second.lesson->screen.pixel(60, 123), 0) << "cut 4 never is";
}

}  // namespace
}  // namespace pelixar

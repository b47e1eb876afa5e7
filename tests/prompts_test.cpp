/*
 * Runs the figure-name question and the wrong-answer report apart from the exercises, on a lesson
 * whose state is set by hand. A right name scores in two halves around an Enter wait. A wrong one
 * is reported and counted as an error, costs its points after the Enter, shows the right answer in
 * a panel and asks again after another Enter. The key strings stop at a chosen wait, so the screen
 * and the score can be checked between two steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lesson/prompts.hpp"
#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// One figure-name question on its own, the way exercises ask it.
struct Question : LessonOnItsOwn {
    explicit Question(std::string_view keys) : LessonOnItsOwn(keys)
    {
        // The question reads these from the state, so they must be set before ask. TRIANGOLO, the
        // first spelling, is the one the panel and the demo text show.
        lesson.state.figure_number = 1;
        lesson.state.accepted_answers = {"TRIANGOLO", "triangolo", "T", "t"};
    }

    // The outcome tells how the question was left: returned when it is done, waiting when the keys
    // ran out, restarted on a star, ended on a minus. The lesson can still be inspected
    // afterwards.
    Outcome ask()
    {
        return run([](Lesson& asked) { ask_figure_name(asked); });
    }
};

TEST(FigureName, AsksOnRowTwentyTwoAndTakesEachAcceptedSpelling)
{
    Question q("");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    EXPECT_EQ(row_text(q.lesson.screen, 22), "LA FIGURA  1  E' UN ?");
    EXPECT_EQ(q.lesson.screen.cursor(), (TextCursor{22, 26}));
    EXPECT_EQ(row_text(q.lesson.screen, 23), "* =inizio  - =uscita");
    // The demo text is ready before any answer, since a "p" may ask for it at once.
    EXPECT_EQ(q.lesson.state.demo_text, "LA FIGURA  1 E' UN  TRIANGOLO");

    for (const char* right : {"TRIANGOLO", "triangolo", "T", "t", "  t  "}) {
        // The first Enter ends the answer, the second ends the wait that follows a right one.
        Question r(std::string(right) + "\n\n");
        EXPECT_EQ(r.ask(), Question::Outcome::returned) << right;
        EXPECT_EQ(r.lesson.state.points, 200) << right;
        EXPECT_EQ(r.lesson.state.errors, 0) << right;
        // A number prints with a place for its sign in front and a blank behind, hence two blanks
        // before 200 and one before -100.
        EXPECT_EQ(text_at(r.lesson.screen, 1, 20, 30), "PUNTI  200 ");
        EXPECT_EQ(row_text(r.lesson.screen, 22), "");
    }
}

TEST(FigureName, ARightNameGainsOneHundredBeforeItsEnterWaitAndOneHundredAfter)
{
    Question q("t\n");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    EXPECT_EQ(q.lesson.state.points, 100);
    EXPECT_EQ(row_text(q.lesson.screen, 22), "INVIO");
    EXPECT_EQ(row_text(q.lesson.screen, 23), "* =inizio  - =uscita");

    Question star("t\n*\n");
    EXPECT_EQ(star.ask(), Question::Outcome::restarted);
    // Leaving by star at the wait forfeits the second hundred.
    EXPECT_EQ(star.lesson.state.points, 100);
}

TEST(FigureName, AnEmptyLineAsksAgainWithoutPenalty)
{
    // A line of blanks counts as empty too, because the field is trimmed before it is judged.
    Question q("\n   \n");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    EXPECT_EQ(q.lesson.state.points, 0);
    EXPECT_EQ(q.lesson.state.errors, 0);
    EXPECT_EQ(q.lesson.screen.cursor(), (TextCursor{22, 26}));
}

TEST(FigureName, AWrongNameIsReportedCountedAndShownRight)
{
    // Case matters: this mixed spelling is not among the four accepted ones.
    Question q("Triangolo\n");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    const Surface& s = q.lesson.screen;
    EXPECT_EQ(row_text(s, 21), "HAI SCRITTO Triangolo GUARDA MEGLIO");
    EXPECT_EQ(row_text(s, 22), "INVIO");
    EXPECT_EQ(q.lesson.state.errors, 1);
    EXPECT_EQ(q.lesson.state.points, 0) << "the 100 points go only after the Enter wait";

    Question panel("Triangolo\n\n");
    EXPECT_EQ(panel.ask(), Question::Outcome::waiting);
    const Surface& p = panel.lesson.screen;
    // The score has no floor at zero: 0 - 100 gives -100.
    EXPECT_EQ(panel.lesson.state.points, -100);
    EXPECT_EQ(text_at(p, 1, 1, 10), "ERRORI  1 ");
    EXPECT_EQ(text_at(p, 1, 20, 30), "PUNTI -100 ");
    EXPECT_EQ(text_at(p, 18, 28, 35), cp437("giusto è"));
    EXPECT_EQ(text_at(p, 20, 28, 36), "TRIANGOLO");
    EXPECT_EQ(row_text(p, 21), std::string(31, ' ') + "INVIO");
    EXPECT_EQ(p.cursor(), (TextCursor{21, 37}));

    // The Enters end the answer, the report and the panel in turn; the last one blanks columns 28
    // to 39 and asks again.
    Question again("Triangolo\n\n\n");
    EXPECT_EQ(again.ask(), Question::Outcome::waiting);
    const Surface& a = again.lesson.screen;
    for (int row = 18; row <= 21; ++row) {
        EXPECT_EQ(text_at(a, row, 28, 39), std::string(12, ' ')) << row;
    }
    EXPECT_EQ(row_text(a, 22), "LA FIGURA  1  E' UN ?");
}

TEST(FigureName, StarAtTheReportsEnterWaitKeepsTheErrorAndThePoints)
{
    Question q("no\n*\n");
    EXPECT_EQ(q.ask(), Question::Outcome::restarted);
    EXPECT_EQ(q.lesson.state.errors, 1);
    // The error is counted before the wait and the points are taken after it, so a star here saves
    // the points only.
    EXPECT_EQ(q.lesson.state.points, 0);
    EXPECT_EQ(q.lesson.state.demo_mode, 0);
}

TEST(FigureName, PTurnsDemoModeOnAndTheSameQuestionShowsItsAnswer)
{
    Question q("p\n");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    const Surface& s = q.lesson.screen;
    EXPECT_EQ(q.lesson.state.demo_mode, 1);
    EXPECT_EQ(row_text(s, 21), "LA FIGURA  1 E' UN  TRIANGOLO");
    EXPECT_EQ(row_text(s, 23), "* =inizio  - =uscita    INVIO");
    // Seeing the answer by "p" neither gains nor costs points, and the next Enter finishes the
    // question.
    EXPECT_EQ(q.lesson.state.points, 0);

    Question done("p\n\n");
    EXPECT_EQ(done.ask(), Question::Outcome::returned);
    EXPECT_EQ(row_text(done.lesson.screen, 23), "");
}

TEST(FigureName, MinusEndsTheProgramAtAnyWait)
{
    // The four strings put the minus at the question, after a right name, at the report and at the
    // panel.
    for (const char* keys : {"-\n", "t\n-\n", "x\n-\n", "x\n\n-\n"}) {
        Question q(keys);
        EXPECT_EQ(q.ask(), Question::Outcome::ended) << keys;
    }
}

TEST(WrongNumber, IsReportedOnRowTwentyWithItsPrintFormThenTheNumberPanel)
{
    const auto report = [](std::string_view keys) {
        // Held by pointer so the lesson outlives the lambda and references to its screen stay
        // valid in the test.
        auto q = std::make_unique<Question>(keys);
        q->lesson.state.answer = "7";
        q->lesson.state.answer_value = 7;
        // Zero marks the answer as a number, so the report goes to row 20 instead of 21 and the
        // panel shows expected_value.
        q->lesson.state.answer_is_text = 0;
        q->lesson.state.expected_value = 16;
        // The report is called directly and not through run, so the test itself must catch the
        // exception that marks the end of the keys.
        try {
            report_wrong_answer(q->lesson);
        } catch (const KeysSpent&) {
        }
        return q;
    };

    const auto waiting = report("");
    EXPECT_EQ(row_text(waiting->lesson.screen, 20), "HAI SCRITTO  7  GUARDA MEGLIO");
    EXPECT_EQ(waiting->lesson.state.errors, 1);
    EXPECT_EQ(waiting->lesson.state.points, 0);

    const auto panel = report("\n");
    const Surface& s = panel->lesson.screen;
    EXPECT_EQ(text_at(s, 18, 28, 35), cp437("giusto è"));
    // The number stands one row higher than a name would, with its print-form blanks on both
    // sides.
    EXPECT_EQ(text_at(s, 19, 28, 31), " 16 ");
    EXPECT_EQ(row_text(s, 20), "") << "the number report is cleared before the panel";
    EXPECT_EQ(row_text(s, 21), std::string(34, ' ') + "INVIO");
    EXPECT_EQ(panel->lesson.state.points, -100);

    const auto done = report("\n\n");
    for (int row = 18; row <= 21; ++row) {
        EXPECT_EQ(text_at(done->lesson.screen, row, 28, 39), std::string(12, ' ')) << row;
    }
}

TEST(WrongName, ALongAnswerPushesTheRestOfTheReportToTheNextRow)
{
    Question q(std::string(20, 'x') + "\n");
    EXPECT_EQ(q.ask(), Question::Outcome::waiting);
    // The 12 characters of "HAI SCRITTO " and the 20 typed leave 8 columns, too few for " GUARDA
    // MEGLIO". The rest moves to row 22, where INVIO then replaces it.
    EXPECT_EQ(row_text(q.lesson.screen, 21), "HAI SCRITTO " + std::string(20, 'x'));
    EXPECT_EQ(row_text(q.lesson.screen, 22), "INVIO");
}

}  // namespace
}  // namespace pelixar

/*
 * Plays the exercise on the bases and heights of seven pieces by feeding it key scripts from the
 * title and checking the screen, points and errors they lead to. Each piece goes through a wait,
 * the base question, a second wait and the height question, so a script must spend its Enters in
 * that order. right_piece builds those keys for one piece and to_piece chains them to reach a
 * later one. The tests then add keys stage by stage, or hand a list of steps to run_steps. Wrong
 * answers, lines that are read again and demo mode each change how many Enters a stage takes.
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

// It is 24 characters long, so the answer starts in column 25 of row 22, where the tests below
// expect the cursor.
const std::string measure_prompt = "NUMERO UNITA' LINEARI ? ";

// The two questions of each piece, in the order of board_pieces.
struct PieceQuestions {
    const char* base_question;
    const char* height_question;
};

// Piece n stands at index n - 1. Piece 3, the square, is asked by its diagonals, so its texts
// can't be built from the pattern of the others.
constexpr std::array<PieceQuestions, 7> questions = {{
    {"BASE DELLA FIGURA  1 ", "ALTEZZA DELLA FIGURA  1 "},
    {"BASE DELLA FIGURA  2 ", "ALTEZZA DELLA FIGURA  2 "},
    {"DIAGONALE ORIZZONTALE DELLA FIGURA  3 ", "DIAGONALE VERTICALE DELLA FIGURA  3 "},
    {"BASE DELLA FIGURA  4 ", "ALTEZZA DELLA FIGURA  4 "},
    {"BASE DELLA FIGURA  5 ", "ALTEZZA DELLA FIGURA  5 "},
    {"BASE DELLA FIGURA  6 ", "ALTEZZA DELLA FIGURA  6 "},
    {"BASE DELLA FIGURA  7 ", "ALTEZZA DELLA FIGURA  7 "},
}};

// The keys of one piece answered right: the base line's wait, the base, the
// height line's wait, the height.
std::string right_piece(const BoardPiece& piece)
{
    // For piece 1, with base 8 and height 4, the keys are Enter, 8, Enter, Enter, 4, Enter. Of the
    // two Enters in the middle, the first sends the base and the second ends the wait before the
    // height.
    std::string keys = "\n";
    keys += std::to_string(piece.base);
    keys += "\n\n";
    keys += std::to_string(piece.height);
    keys += '\n';
    return keys;
}

// From the title to the base line's wait of piece `number`, the earlier
// pieces answered right.
std::string to_piece(int number, bool demo = false)
{
    // A number of 8 means past the last piece: all seven are answered and the script ends in the
    // menu. The demo tests below start at piece 1, which has no earlier pieces to answer.
    return to_board_piece(3, number, demo, [](int earlier) { return right_piece(board_piece(earlier)); });
}

TEST(BasesExercise, OpensOnTheBareGridAndCutsItOneLineAtEachEnter)
{
    const std::string start = to_exercise(3);
    // A pixel of cut 1 off the grid lines, and one of cut 5 on a grid line.
    const ScriptedRun grid = run_keys(start);
    // Cut 1 starts at (170, 20) and falls 128 pixels over 160, so 70 pixels to the left it has
    // reached y = 20 + 56 = 76. Until the cut is drawn, this pixel is background.
    EXPECT_EQ(grid.lesson->screen.pixel(100, 76), 0);
    EXPECT_EQ(grid.lesson->screen.pixel(130, 80), 2);
    EXPECT_EQ(row_text(grid.lesson->screen, 22), "    INVIO");
    EXPECT_EQ(row_text(grid.lesson->screen, 23), help_line);

    const ScriptedRun first_cut = run_keys(start + "\n");
    EXPECT_EQ(first_cut.lesson->screen.pixel(100, 76), 3);
    EXPECT_EQ(first_cut.lesson->screen.pixel(130, 80), 2);
    EXPECT_EQ(row_text(first_cut.lesson->screen, 22), "    INVIO");

    const ScriptedRun all_cuts = run_keys(start + board_opening);
    // Cut 5 is the one that turns this grid pixel from magenta to cyan, so the colour shows that
    // the opening has run through to the last cut.
    EXPECT_EQ(all_cuts.lesson->screen.pixel(130, 80), 1);
    EXPECT_EQ(text_at(all_cuts.lesson->screen, 4, 24, 38), "OSSERVA E LEGGI");
}

TEST(BasesExercise, APupilWhoMeasuresEveryLineRightGainsOneHundredEachAndGoesBackToTheMenu)
{
    // A step holds the keys to send, the row and column of a text, the text itself, and the points
    // and errors expected by then. Empty keys check a second place on the same screen.
    std::vector<Step> steps;
    float points = 0;
    for (const BoardPiece& piece : board_pieces) {
        const PieceQuestions& asked = questions.at(static_cast<std::size_t>(piece.number - 1));
        const std::string base = std::to_string(piece.base);
        const std::string height = std::to_string(piece.height);
        steps.push_back({"\n", 21, 1, asked.base_question, points, 0});
        steps.push_back({"", 22, 1, measure_prompt, points, 0});
        // Raised before the step is built, because the step that sends the answer already expects
        // the new total: 100 after the first base, 200 after the first height.
        points += 100;
        steps.push_back({base + "\n", 1, 20, "PUNTI " + print_form(points), points, 0});
        steps.push_back({"\n", 21, 1, asked.height_question, points, 0});
        points += 100;
        // The next piece's base line wait, or the menu after the seventh.
        const bool last = &piece == &board_pieces.back();
        steps.push_back(last ? Step{height + "\n", 16, 1, "    fai la tua scelta ", points, 0}
                             : Step{height + "\n", 22, 1, "    INVIO ", points, 0});
    }
    run_steps(to_exercise(3) + board_opening, steps);

    const ScriptedRun menu = run_keys(to_piece(8));
    EXPECT_EQ(row_text(menu.lesson->screen, 6), " basi e altezze delle figure ------>3");
    EXPECT_EQ(row_text(menu.lesson->screen, 16), "    fai la tua scelta");
    // Seven pieces, two answers each, 100 points an answer.
    EXPECT_EQ(menu.lesson->state.points, 1400);
    EXPECT_EQ(menu.lesson->state.errors, 0);
    EXPECT_EQ(count_colour(menu.lesson->screen, 0, 8, 319, 119, 2), 0) << "the board is gone";
}

// Follows piece 1 through its four stages. Each run replays the whole script from the title, one
// stage longer than the run before.
TEST(BasesExercise, PieceOneBlanksTheLeftEdgeUntilEnterThenDrawsItWhiteAndTheHeightCyan)
{
    const std::string start = to_piece(1);
    const ScriptedRun base_wait = run_keys(start);
    const Surface& b = base_wait.lesson->screen;
    EXPECT_EQ(text_at(b, 8, 3, 5), " 1 ");
    EXPECT_EQ(text_at(b, 6, 24, 40), "LINEA BASE       ");
    EXPECT_EQ(text_at(b, 8, 24, 40), "VERTICALE        ");
    EXPECT_EQ(text_at(b, 12, 24, 40), std::string(17, ' '));
    // The left edge runs from y 20 to 148 with both ends counted: 8 units of 16 pixels and one
    // more make 129. Finding colour 0 on all of them means that the line is hidden during the
    // wait.
    EXPECT_EQ(count_colour(b, 10, 20, 10, 148, 0), 129);
    EXPECT_EQ(row_text(b, 22), "    INVIO");

    const ScriptedRun base_question = run_keys(start + "\n");
    const Surface& q = base_question.lesson->screen;
    EXPECT_EQ(count_colour(q, 10, 20, 10, 148, 3), 129);
    EXPECT_EQ(row_text(q, 21), "BASE DELLA FIGURA  1");
    EXPECT_EQ(q.cursor(), (TextCursor{22, 25}));

    const ScriptedRun height_wait = run_keys(start + "\n8\n");
    const Surface& h = height_wait.lesson->screen;
    // A unit across is 20 pixels, not 16, so the height of 4 covers x 10 to 90, which is 81
    // pixels.
    EXPECT_EQ(count_colour(h, 10, 84, 90, 84, 0), 81);
    EXPECT_EQ(text_at(h, 12, 24, 40), "LINEA ALTEZZA    ");
    EXPECT_EQ(text_at(h, 14, 24, 40), "ORIZZONTALE      ");
    EXPECT_EQ(text_at(h, 6, 24, 33), "LINEA BASE") << "the base texts stay";
    EXPECT_EQ(text_at(h, 8, 3, 5), " 1 ");
    EXPECT_EQ(row_text(h, 21), "");
    EXPECT_EQ(row_text(h, 22), "    INVIO");

    const ScriptedRun height_question = run_keys(start + "\n8\n\n");
    const Surface& a = height_question.lesson->screen;
    EXPECT_EQ(count_colour(a, 10, 84, 90, 84, 1), 81);
    // The count stops at y 83 because the height line starts on this edge and has turned (10, 84)
    // cyan. From 20 to 83 there are 64 pixels, still white from the base question.
    EXPECT_EQ(count_colour(a, 10, 20, 10, 83, 3), 64);
    EXPECT_EQ(row_text(a, 21), "ALTEZZA DELLA FIGURA  1");
    EXPECT_EQ(a.cursor(), (TextCursor{22, 25}));
}

// The square's lines are named only in its question rows.
void expect_no_line_texts(const Surface& s, const char* when)
{
    // Piece 1 has its base texts in rows 6 and 8 and its height texts in rows 12 and 14. Columns
    // 24 to 40 are 17 wide, hence the 17 spaces.
    for (const int row : {6, 8, 12, 14}) {
        EXPECT_EQ(text_at(s, row, 24, 40), std::string(17, ' ')) << when << ", row " << row;
    }
}

TEST(BasesExercise, TheSquaresBaseIsAskedByItsHorizontalDiagonalAndNeverBlanked)
{
    const std::string start = to_piece(3);

    const ScriptedRun base_wait = run_keys(start);
    const Surface& b = base_wait.lesson->screen;
    EXPECT_EQ(text_at(b, 4, 24, 38), "OSSERVA E LEGGI");
    expect_no_line_texts(b, "at the base wait");
    // The reverse of piece 1's base wait: there the whole line is background, here not one pixel
    // of it may be.
    EXPECT_EQ(count_colour(b, 50, 116, 130, 116, 0), 0);
    EXPECT_EQ(text_at(b, 14, 11, 13), " 3 ");

    const ScriptedRun base_question = run_keys(start + "\n");
    EXPECT_EQ(count_colour(base_question.lesson->screen, 50, 116, 130, 116, 3), 81);
    EXPECT_EQ(row_text(base_question.lesson->screen, 21), "DIAGONALE ORIZZONTALE DELLA FIGURA  3");
    expect_no_line_texts(base_question.lesson->screen, "at the base question");
}

TEST(BasesExercise, TheSquaresHeightIsAskedByItsVerticalDiagonalAndBlankedUntilEnter)
{
    const std::string start = to_piece(3);
    const ScriptedRun height_wait = run_keys(start + "\n4\n");
    expect_no_line_texts(height_wait.lesson->screen, "at the height wait");
    // The vertical diagonal is 4 units of 16 pixels and the end pixel, 65 in all. Unlike the
    // horizontal one, it is hidden during its wait.
    EXPECT_EQ(count_colour(height_wait.lesson->screen, 90, 84, 90, 148, 0), 65);

    const ScriptedRun height_question = run_keys(start + "\n4\n\n");
    expect_no_line_texts(height_question.lesson->screen, "at the height question");
    EXPECT_EQ(count_colour(height_question.lesson->screen, 90, 84, 90, 148, 1), 65);
    EXPECT_EQ(row_text(height_question.lesson->screen, 21), "DIAGONALE VERTICALE DELLA FIGURA  3");

    const ScriptedRun done = run_keys(start + "\n4\n\n4\n");
    // Pieces 1 to 3 have earned 200 points each. The label 4 below shows that the exercise has
    // moved on to the next piece.
    EXPECT_EQ(done.lesson->state.points, 600);
    EXPECT_EQ(text_at(done.lesson->screen, 9, 18, 20), " 4 ");
}

TEST(BasesExercise, AtTheBaseQuestionOnlyAnEmptyLineIsReadAgain)
{
    // The script stops with the question open. Nothing has been earned yet, so the points start
    // from 0; the height question further down starts from 100, as it is reached through a right
    // base.
    const NumericQuestionSeen base_question{to_piece(1) + "\n", "BASE DELLA FIGURA  1", {22, 25}, 0, 100};
    // What counts here is whether the line holds text. 0 and otto both read as zero and are judged
    // wrong, while blanks alone are read again. A leading number is enough, so 8 abc passes as 8.
    const AnswerCase cases[] = {
        {"", Outcome::read_again, ""},
        {"   ", Outcome::read_again, ""},
        {"0", Outcome::wrong, "HAI SCRITTO  0  GUARDA MEGLIO"},
        {"no", Outcome::wrong, "HAI SCRITTO  0  GUARDA MEGLIO"},
        {"otto", Outcome::wrong, "HAI SCRITTO  0  GUARDA MEGLIO"},
        {"5", Outcome::wrong, "HAI SCRITTO  5  GUARDA MEGLIO"},
        {"8 abc", Outcome::right, ""},
        {"8.0", Outcome::right, ""},
    };
    for (const AnswerCase& c : cases) {
        expect_outcome(base_question, c);
    }
}

TEST(BasesExercise, AtTheHeightQuestionEveryLineThatReadsAsZeroIsReadAgain)
{
    const NumericQuestionSeen height_question{
        to_piece(1) + "\n8\n\n", "ALTEZZA DELLA FIGURA  1", {22, 25}, 100, 100};
    // Here the number read decides, so a typed 0 and a word are treated like an empty line. The
    // word no, wrong at the base question, is only asked again here. 8, the base of this piece, is
    // an ordinary wrong answer.
    const AnswerCase cases[] = {
        {"", Outcome::read_again, ""},
        {"0", Outcome::read_again, ""},
        {"quattro", Outcome::read_again, ""},
        {"no", Outcome::read_again, ""},
        {"3", Outcome::wrong, "HAI SCRITTO  3  GUARDA MEGLIO"},
        {"8", Outcome::wrong, "HAI SCRITTO  8  GUARDA MEGLIO"},
        {"4 cm", Outcome::right, ""},
    };
    for (const AnswerCase& c : cases) {
        expect_outcome(height_question, c);
    }
}

TEST(BasesExercise, AWrongBaseRepeatsOnlyTheQuestionRow)
{
    // The error is counted with the wrong answer, but the 100 points are taken at the next Enter,
    // when the right measure appears. A right answer afterwards still earns 100, so the points go
    // 0, -100, 0 while the error count stays at 1.
    run_steps(to_piece(1) + "\n", {
                                      {"5\n", 20, 1, "HAI SCRITTO  5  GUARDA MEGLIO", 0, 1},
                                      {"\n", 18, 28, "giusto è", -100, 1},
                                      {"", 19, 28, " 8 ", -100, 1},
                                      {"\n", 21, 1, "BASE DELLA FIGURA  1 ", -100, 1},
                                      {"", 22, 1, measure_prompt, -100, 1},
                                      {"8\n", 21, 1, std::string(40, ' '), 0, 1},
                                      {"", 22, 5, "INVIO ", 0, 1},
                                  });
    // After the 5 and its own Enter, one Enter shows the right measure and the next returns
    // straight to the question, with no base wait in between.
    const ScriptedRun again = run_keys(to_piece(1) + "\n5\n\n\n");
    EXPECT_EQ(count_colour(again.lesson->screen, 10, 20, 10, 148, 3), 129) << "the base stays drawn";
    EXPECT_EQ(again.lesson->screen.cursor(), (TextCursor{22, 25}));
}

TEST(BasesExercise, AWrongHeightBlanksTheHeightLineAndWaitsAgainBeforeTheQuestion)
{
    const std::string start = to_piece(1) + "\n8\n\n";
    // One Enter longer than after a wrong base, because the wait comes back before the question.
    // The points go 100, 0, 100, and the right height leads on to piece 2.
    run_steps(start, {
                         {"3\n", 20, 1, "HAI SCRITTO  3  GUARDA MEGLIO", 100, 1},
                         {"\n", 19, 28, " 4 ", 0, 1},
                         {"\n", 22, 1, "    INVIO ", 0, 1},
                         {"\n", 21, 1, "ALTEZZA DELLA FIGURA  1 ", 0, 1},
                         {"4\n", 18, 6, " 2 ", 100, 1},
                         {"", 22, 1, "    INVIO ", 100, 1},
                     });
    // Ends at the repeated wait, one Enter before the question, while the height line is hidden
    // again.
    const ScriptedRun again = run_keys(start + "3\n\n\n");
    EXPECT_EQ(count_colour(again.lesson->screen, 10, 84, 90, 84, 0), 81);
    EXPECT_EQ(text_at(again.lesson->screen, 12, 24, 36), "LINEA ALTEZZA");
}

TEST(BasesExercise, ThePanelShowsTheLengthAskedEvenAfterAnotherPiecesWrongHeight)
{
    // Piece 2's height is 2 and piece 3's base is 4.
    const std::string start = to_piece(2) + "\n4\n\n";
    const ScriptedRun height = run_keys(start + "3\n\n");
    EXPECT_EQ(text_at(height.lesson->screen, 19, 28, 30), " 2 ");
    EXPECT_EQ(height.lesson->state.expected_value, 2);

    // After the wrong 3, Enters bring the panel, the height wait and the question again, and 2 is
    // right. The next Enter ends piece 3's base wait, 5 is wrong, and the last Enter opens the
    // panel. It must show 4, not the 2 left from piece 2's height.
    const ScriptedRun base = run_keys(start + "3\n\n\n\n2\n\n5\n\n");
    EXPECT_EQ(row_text(base.lesson->screen, 20), "");
    EXPECT_EQ(text_at(base.lesson->screen, 19, 28, 30), " 4 ");
    EXPECT_EQ(base.lesson->state.expected_value, 4);
}

TEST(BasesExercise, InDemoModeEachMeasureIsShownAfterEnterWithNoPoints)
{
    // The measure goes into the row that held the prompt. The blanks check that columns 11 to 16
    // keep none of the prompt's letters.
    const std::string six_blanks(6, ' ');
    // In demo mode an empty line is not read again but brings up the measure, and the wrong 7 does
    // the same at the height question. Neither changes points or errors.
    run_steps(to_piece(1, true), {
                                     {"", 22, 1, "    INVIO ", 0, 0},
                                     {"\n", 21, 1, "BASE DELLA FIGURA  1 ", 0, 0},
                                     {"\n", 22, 1, " MISURA  8" + six_blanks, 0, 0},
                                     {"", 23, 1, demo_wait_row, 0, 0},
                                     {"\n", 21, 1, std::string(40, ' '), 0, 0},
                                     {"", 22, 1, "    INVIO ", 0, 0},
                                     {"", 23, 1, help_line + std::string(10, ' '), 0, 0},
                                     {"\n", 21, 1, "ALTEZZA DELLA FIGURA  1 ", 0, 0},
                                     {"7\n", 22, 1, " MISURA  4 ", 0, 0},
                                     {"", 23, 1, demo_wait_row, 0, 0},
                                     {"\n", 22, 1, "    INVIO ", 0, 0},
                                     {"", 18, 6, " 2 ", 0, 0},
                                     {"", 8, 24, "ORIZZONTALE", 0, 0},
                                 });
    // Each line takes three Enters: its wait, its question and the pause after its measure. Six
    // finish piece 1 and stop at piece 2's base wait, with the bottom edge hidden from x 10 to 90.
    const ScriptedRun piece_two = run_keys(to_piece(1, true) + "\n\n\n\n\n\n");
    EXPECT_EQ(count_colour(piece_two.lesson->screen, 10, 148, 90, 148, 0), 81);
}

TEST(BasesExercise, PAtTheBaseQuestionShowsItsMeasureAndNoSwitchesDemoOffAsAWrongAnswer)
{
    // Typed as an answer, p turns demo mode on and takes effect at once: the measure of the open
    // question appears and no points are given.
    const ScriptedRun on = run_keys(to_piece(1) + "\np\n");
    EXPECT_EQ(on.lesson->state.demo_mode, 1);
    EXPECT_EQ(text_at(on.lesson->screen, 22, 1, 10), " MISURA  8");
    EXPECT_EQ(on.lesson->state.points, 0);

    // The word no turns demo mode off and is still judged as an answer. It reads as 0, which
    // misses the base of 8 and counts one error.
    const ScriptedRun off = run_keys(to_piece(1, true) + "\nno\n");
    EXPECT_EQ(off.lesson->state.demo_mode, 0);
    EXPECT_EQ(row_text(off.lesson->screen, 20), "HAI SCRITTO  0  GUARDA MEGLIO");
    EXPECT_EQ(off.lesson->state.errors, 1);
}

}  // namespace
}  // namespace pelixar

/*
 * Plays typed key sequences through exercise 2, the areas, and checks the screen, the score and
 * the lesson state at the point where the keys run out. Each run starts from the title with its
 * whole key string, so a test reaches a later moment by appending keys to a longer script, not by
 * continuing an earlier run. The scripts lean on one another: reaching piece n types the right
 * areas of pieces 1 to n-1, so a fault in judging an early piece fails the tests of later ones
 * too. The expected numbers, areas and label places come from the shared board_pieces table.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "program/scripted_run.hpp"
#include "support/board_pieces.hpp"
#include "support/key_scripts.hpp"
#include "support/run_checks.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// The keys of a right area and its closing Enter wait.
std::string right_area(const BoardPiece& piece)
{
    // For piece 1 this gives "16", Enter, Enter. The first Enter hands in the number and the
    // second leaves the INVIO wait; without the second, the next piece's digits would be typed
    // into that wait.
    return std::to_string(piece.area) + "\n\n";
}

// From the title to the question of piece `number`, the earlier ones right.
std::string to_piece(int number, bool demo = false)
{
    // The 2 selects the exercise. A number of 8, one past the last piece, is allowed: all seven
    // right areas are then typed and the run stands at the menu.
    return to_board_piece(2, number, demo, [](int earlier) { return right_area(board_piece(earlier)); });
}

std::string question_row(int number)
{
    // The number stands between double blanks because it is printed with a blank on each side of
    // its own. With one digit the row is 23 characters long, and the cursor then waits at column
    // 26.
    return "AREA DELLA FIGURA  " + std::to_string(number) + "  ?";
}

bool on_grid_line(int x, int y)
{
    // The grid is 8 by 8 cells of 20 by 16 pixels with its corner at (10, 20). Grid point (6,6) is
    // therefore at 10 + 6 * 20 = 130 and 20 + 6 * 16 = 116. The range tests keep out pixels that
    // only lie on the extension of a grid line.
    return x >= 10 && x <= 170 && y >= 20 && y <= 148 && ((x - 10) % 20 == 0 || (y - 20) % 16 == 0);
}

TEST(AreasExercise, OpensOnTheGridAndCutsItOneLineAtEachEnter)
{
    // The count stops at 4 because the fifth cut brings the first question with it, and that
    // writes the hints this test wants absent.
    for (int enters = 0; enters <= 4; ++enters) {
        const ScriptedRun run =
            run_keys(to_exercise(2) + std::string(static_cast<std::size_t>(enters), '\n'));
        const Surface& s = run.lesson->screen;
        expect_board_opening(s, enters);
        EXPECT_EQ(text_at(s, 4, 23, 40), std::string(18, ' ')) << "no hints before the first question";
    }
}

TEST(AreasExercise, TheGridIsDrawnAgainOverTheFirstTwoCuts)
{
    // Both pixels are grid points, (8,0) and (4,4), so colour 3 here shows that the grid has not
    // yet been drawn again after the first cut alone. The same corner is checked for colour 2
    // after the second.
    const ScriptedRun one_cut = run_keys(to_exercise(2) + "\n");
    EXPECT_EQ(one_cut.lesson->screen.pixel(170, 20), 3) << "cut 1 starts on the grid's corner";
    EXPECT_EQ(one_cut.lesson->screen.pixel(90, 84), 3);

    const ScriptedRun run = run_keys(to_exercise(2) + "\n\n");
    const Surface& s = run.lesson->screen;
    int grid_pixels = 0;
    int magenta = 0;
    // The whole surface is scanned so that no crossing is missed. Nine lines of 129 pixels and
    // nine of 161, less the 81 shared crossings, make 2529 grid pixels, and the two counts must
    // agree exactly.
    for (int y = 0; y < surface_height; ++y) {
        for (int x = 0; x < surface_width; ++x) {
            if (on_grid_line(x, y)) {
                ++grid_pixels;
                magenta += s.pixel(x, y) == 2 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(magenta, grid_pixels) << "every cell outline is magenta again, where the cuts cross it too";
    for (const auto& p : {cut_pixels[0], cut_pixels[1]}) {
        EXPECT_EQ(s.pixel(p.x, p.y), 3) << "the cuts stay white off the grid lines";
    }
    EXPECT_EQ(s.pixel(170, 20), 2);
    EXPECT_EQ(s.pixel(130, 116), 2) << "where cut 2 crosses the grid point (6,6)";
    // 132 is 20 + 7 * 16, the grid line above the lowest row of cells.
    EXPECT_EQ(run.lesson->state.row_top, 132);
}

TEST(AreasExercise, AsksTheFirstPieceRightAfterTheLastCutWithItsHints)
{
    const ScriptedRun run = run_keys(to_piece(1));
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(label_at(s, board_pieces[0]), " 1 ");
    EXPECT_EQ(text_at(s, 4, 23, 40), "CONTA I QUADRATI  ");
    EXPECT_EQ(text_at(s, 6, 23, 40), "DELLA FIGURA 1    ");
    EXPECT_EQ(text_at(s, 8, 23, 40), "ATTENZIONE        ");
    EXPECT_EQ(text_at(s, 10, 23, 40), "2 MEZZI=1 QUADRATO");
    EXPECT_EQ(row_text(s, 21), question_row(1));
    EXPECT_EQ(row_text(s, 22), "");
    EXPECT_EQ(row_text(s, 23), help_line);
    EXPECT_EQ(s.cursor(), (TextCursor{21, 26}));
    EXPECT_EQ(s.pixel(130, 84), 1) << "cut 5 is drawn";
    EXPECT_EQ(run.lesson->state.expected_value, 16);
    // The demo sentence is already filled in at the question although demo mode is off, which is
    // why "p" can show it at once.
    EXPECT_EQ(run.lesson->state.demo_text, "AREA FIG.  1 MISURA  16 UNITA' QUADRATE");
}

TEST(AreasExercise, SevenRightAreasGainOneHundredEachAndLeaveEveryLabelOnTheBoard)
{
    for (const BoardPiece& piece : board_pieces) {
        const ScriptedRun asked = run_keys(to_piece(piece.number));
        const Surface& s = asked.lesson->screen;
        EXPECT_EQ(row_text(s, 21), question_row(piece.number));
        EXPECT_EQ(text_at(s, 6, 23, 37), "DELLA FIGURA" + piece_label(piece.number));
        EXPECT_EQ(asked.lesson->state.expected_value, piece.area) << piece.number;
        EXPECT_EQ(asked.lesson->state.points, 100 * (piece.number - 1));
        // The labels placed so far are checked again at each question, the current one included,
        // so a step that wipes an older label fails at the piece where it happens.
        for (const BoardPiece& earlier : board_pieces) {
            if (earlier.number <= piece.number) {
                EXPECT_EQ(label_at(s, earlier), piece_label(earlier.number))
                    << piece.number << " " << earlier.number;
            }
        }

        // Only one Enter follows the area, so the run stops at the INVIO wait and the checks below
        // see the award made before it.
        const ScriptedRun answered = run_keys(to_piece(piece.number) + std::to_string(piece.area) + "\n");
        const Surface& a = answered.lesson->screen;
        EXPECT_EQ(answered.lesson->state.points, 100 * piece.number);
        EXPECT_EQ(answered.lesson->state.errors, 0);
        EXPECT_EQ(text_at(a, 1, 20, 30), "PUNTI  " + std::to_string(100 * piece.number) + " ");
        EXPECT_EQ(row_text(a, 22), "INVIO");
        EXPECT_EQ(a.cursor(), (TextCursor{22, 7}));
        EXPECT_EQ(row_text(a, 23), help_line);
    }

    const ScriptedRun last = run_keys(to_piece(7) + "4\n");
    const Surface& s = last.lesson->screen;
    for (const BoardPiece& piece : board_pieces) {
        EXPECT_EQ(label_at(s, piece), piece_label(piece.number));
    }
    // The picture is for a person to look at; the test asks only that the file is not empty, and
    // the pixel checks below do the judging.
    const std::string path = save_picture(s, "areas_last_piece");
    EXPECT_GT(std::filesystem::file_size(path), 0U);
    // What the picture shows: the grid drawn again over cuts 1 and 2 keeps its
    // magenta where they meet it, and cuts 3 to 5 come after it.
    EXPECT_EQ(s.pixel(50, 116), 2) << "cut 4 starts one pixel right of this grid point";
    EXPECT_EQ(s.pixel(51, 116), 3);
    EXPECT_EQ(s.pixel(170, 20), 2);
    EXPECT_EQ(s.pixel(10, 148), 2);
    EXPECT_EQ(s.pixel(10, 20), 3) << "cut 3 ends on this corner";
    EXPECT_EQ(s.pixel(130, 116), 1);
    EXPECT_EQ(s.pixel(100, 76), 3);
    // The last grid line is at x = 170, so the scan begins one pixel past it.
    EXPECT_EQ(count_colour(s, 171, 9, 319, 199, 2), 0) << "nothing of the board right of it";
    EXPECT_EQ(text_at(s, 6, 23, 37), "DELLA FIGURA 7 ");
    EXPECT_EQ(text_at(s, 10, 23, 40), "2 MEZZI=1 QUADRATO");
}

TEST(AreasExercise, AllSevenRightLeadBackToTheMenu)
{
    const ScriptedRun run = run_keys(to_piece(8));
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(run.status, RunStatus::waiting);
    // The score survives the return to the menu, seven times 100, while figure_number goes back to
    // 0.
    EXPECT_EQ(run.lesson->state.points, 700);
    EXPECT_EQ(run.lesson->state.errors, 0);
    EXPECT_EQ(row_text(s, 2), " nomi delle figure del PELIXAR------>1");
    EXPECT_EQ(row_text(s, 16), "    fai la tua scelta");
    EXPECT_EQ(row_text(s, 1), "") << "the screen was cleared for the menu";
    EXPECT_EQ(count_colour(s, 0, 0, 319, 199, 2), 0) << "no board under the menu";
    EXPECT_EQ(run.lesson->state.figure_number, 0) << "start_lesson resets it";
}

TEST(AreasExercise, TheNumberAtTheStartOfTheLineIsJudged)
{
    // Blanks before the number are skipped and whatever follows it is ignored, so "16 cm" counts
    // as 16, and "1.6E1" is 16 by its exponent. A leading zero does not make the number octal:
    // "015" is reported as 15, not 13. In the report a minus takes the place of the blank before
    // the digits.
    const struct {
        const char* typed;
        bool right;
        const char* report;  // row 20 after a wrong number
    } cases[] = {
        {"16", true, ""},
        {"16 cm", true, ""},
        {"16.0", true, ""},
        {"  16quadrati", true, ""},
        {"1.6E1", true, ""},
        {"015", false, "HAI SCRITTO  15  GUARDA MEGLIO"},
        {"17", false, "HAI SCRITTO  17  GUARDA MEGLIO"},
        {"-16", false, "HAI SCRITTO -16  GUARDA MEGLIO"},
        {"8", false, "HAI SCRITTO  8  GUARDA MEGLIO"},
    };
    for (const auto& c : cases) {
        const ScriptedRun run = run_keys(to_piece(1) + c.typed + "\n");
        const Surface& s = run.lesson->screen;
        if (c.right) {
            EXPECT_EQ(run.lesson->state.points, 100) << c.typed;
            EXPECT_EQ(run.lesson->state.errors, 0) << c.typed;
            EXPECT_EQ(row_text(s, 22), "INVIO") << c.typed;
        } else {
            EXPECT_EQ(row_text(s, 20), c.report) << c.typed;
            EXPECT_EQ(row_text(s, 21), "") << c.typed;
            EXPECT_EQ(row_text(s, 22), "INVIO") << c.typed;
            // The error is counted as soon as the line is judged, before the Enter wait.
            EXPECT_EQ(run.lesson->state.errors, 1) << c.typed;
            EXPECT_EQ(run.lesson->state.points, 0) << "the points go after the Enter wait: " << c.typed;
        }
    }
}

TEST(AreasExercise, AWrongAreaShowsTheRightOneAndAsksTheSameQuestionAgain)
{
    // Pieces 1 and 2 have earned 200 points by now. After the wrong line, one Enter opens the
    // panel and takes 100 off, and a second asks the question again.
    const std::string wrong = to_piece(3) + "015\n";

    const ScriptedRun panel = run_keys(wrong + "\n");
    const Surface& p = panel.lesson->screen;
    EXPECT_EQ(text_at(p, 18, 28, 35), cp437("giusto è"));
    EXPECT_EQ(text_at(p, 19, 28, 39), " 8          ");
    EXPECT_EQ(row_text(p, 20), "") << "the report is cleared before the panel";
    EXPECT_EQ(row_text(p, 21), std::string(34, ' ') + "INVIO");
    EXPECT_EQ(text_at(p, 1, 1, 10), "ERRORI  1 ");
    EXPECT_EQ(text_at(p, 1, 20, 30), "PUNTI  100 ");
    EXPECT_EQ(panel.lesson->state.points, 100);

    const ScriptedRun again = run_keys(wrong + "\n\n");
    const Surface& a = again.lesson->screen;
    EXPECT_EQ(row_text(a, 21), question_row(3));
    EXPECT_EQ(a.cursor(), (TextCursor{21, 26}));
    EXPECT_EQ(row_text(a, 22), "");
    EXPECT_EQ(text_at(a, 18, 28, 39), std::string(12, ' '));
    EXPECT_EQ(text_at(a, 19, 28, 39), std::string(12, ' '));
    EXPECT_EQ(label_at(a, board_pieces[2]), " 3 ") << "the label stays on the board";
    EXPECT_EQ(text_at(a, 6, 23, 37), "DELLA FIGURA 3 ");

    // A second miss costs another 100, from 200 through 100 to 0. Below, a right answer after one
    // miss brings 100 back to 200 and moves on to piece 4, with the error still counted.
    const ScriptedRun twice = run_keys(wrong + "\n\n" + "4\n\n\n");
    EXPECT_EQ(twice.lesson->state.errors, 2);
    EXPECT_EQ(twice.lesson->state.points, 0);

    const ScriptedRun right = run_keys(wrong + "\n\n" + "8\n\n");
    EXPECT_EQ(right.lesson->state.points, 200);
    EXPECT_EQ(right.lesson->state.errors, 1);
    EXPECT_EQ(row_text(right.lesson->screen, 21), question_row(4));
}

TEST(AreasExercise, ALineThatReadsAsZeroIsReadAgainWithoutAWord)
{
    // No piece has area 0, so a line that reads as 0 can stand for no answer at all: empty, blank
    // and wordy lines end up the same as a typed "0".
    for (const char* typed : {"", "0", "   ", "abc", "no", "0.0"}) {
        const ScriptedRun run = run_keys(to_piece(2) + typed + "\n");
        const Surface& s = run.lesson->screen;
        EXPECT_EQ(text_at(s, 21, 1, 24), question_row(2) + " ") << typed;
        EXPECT_EQ(s.cursor(), (TextCursor{21, 26})) << typed;
        EXPECT_EQ(row_text(s, 20), "") << typed;
        EXPECT_EQ(row_text(s, 22), "") << typed;
        EXPECT_EQ(row_text(s, 23), help_line) << typed;
        EXPECT_EQ(run.lesson->state.points, 100) << typed;
        EXPECT_EQ(run.lesson->state.errors, 0) << typed;

        // The area 4 typed next is scored as piece 2, which shows that the same question was still
        // waiting.
        const ScriptedRun then = run_keys(to_piece(2) + typed + "\n4\n");
        EXPECT_EQ(then.lesson->state.points, 200) << typed;
    }
}

TEST(AreasExercise, InDemoModeEachAreaIsShownAfterEnterAndNothingIsScored)
{
    // Each piece takes two Enters here, one to show its area and one to leave that display. The
    // loop looks after the first, then adds both to the script before the next piece.
    std::string keys = to_exercise(2, true) + board_opening;
    for (const BoardPiece& piece : board_pieces) {
        const ScriptedRun shown = run_keys(keys + "\n");
        const Surface& s = shown.lesson->screen;
        const std::string area = std::to_string(piece.area);
        EXPECT_EQ(row_text(s, 22),
                  "AREA FIG.  " + std::to_string(piece.number) + " MISURA  " + area + " UNITA' QUADRATE");
        EXPECT_EQ(row_text(s, 23), demo_wait_row);
        EXPECT_EQ(s.cursor(), (TextCursor{23, 31}));
        EXPECT_EQ(label_at(s, piece), piece_label(piece.number));
        EXPECT_EQ(shown.lesson->state.points, 0);
        keys += "\n\n";
    }
    const ScriptedRun done = run_keys(keys);
    EXPECT_EQ(row_text(done.lesson->screen, 2), " nomi delle figure del PELIXAR------>1");
    EXPECT_EQ(done.lesson->state.points, 0);
    EXPECT_EQ(done.lesson->state.errors, 0);
}

TEST(AreasExercise, PAtTheQuestionShowsThatAreaAtOnceAndNoTurnsDemoModeOffToBeReadAgain)
{
    const ScriptedRun shown = run_keys(to_piece(4) + "p\n");
    EXPECT_EQ(row_text(shown.lesson->screen, 22), "AREA FIG.  4 MISURA  8 UNITA' QUADRATE");
    EXPECT_EQ(shown.lesson->state.points, 300);

    // Piece 1 is used because no earlier answers have to be typed in demo mode to get there. The
    // 16 that follows "no" below earns 100 points, so scoring is on again.
    const ScriptedRun off = run_keys(to_piece(1, true) + "no\n");
    EXPECT_EQ(off.lesson->state.demo_mode, 0);
    EXPECT_EQ(row_text(off.lesson->screen, 22), "");
    EXPECT_EQ(off.lesson->screen.cursor(), (TextCursor{21, 26}));
    EXPECT_EQ(run_keys(to_piece(1, true) + "no\n16\n").lesson->state.points, 100);
}

TEST(AreasExercise, StarLeadsToTheMenuAndMinusEndsTheProgramAtAnyRead)
{
    // The five scripts type the star at different reads: the wait between cuts, the question, the
    // wait after a wrong report, the wait at the right-answer panel and the wait after a right
    // area. Piece 2 has area 4, so 3 is the wrong number.
    for (const std::string& keys : {to_exercise(2) + "\n*\n", to_piece(1) + "*\n", to_piece(2) + "3\n*\n",
                                    to_piece(2) + "3\n\n*\n", to_piece(2) + "4\n*\n"}) {
        const ScriptedRun run = run_keys(keys);
        EXPECT_EQ(run.status, RunStatus::waiting);
        EXPECT_EQ(row_text(run.lesson->screen, 16), "    fai la tua scelta");
    }
    EXPECT_EQ(run_keys(to_piece(2) + "4\n*\n").lesson->state.points, 200)
        << "the award comes before the wait";

    // A minus alone on the line ends the program, whereas "-16" at a question is judged as a
    // number. The screen stays readable after the end, so the pixels show how far the cutting had
    // got.
    const ScriptedRun ended = run_keys(to_exercise(2) + "\n\n-\n");
    EXPECT_EQ(ended.status, RunStatus::ended);
    EXPECT_EQ(ended.lesson->screen.pixel(160, 92), 3) << "cut 2 is drawn";
    EXPECT_EQ(ended.lesson->screen.pixel(80, 76), 0) << "cut 3 never is";
    EXPECT_EQ(run_keys(to_piece(5) + "-\n").status, RunStatus::ended);
}

}  // namespace
}  // namespace pelixar

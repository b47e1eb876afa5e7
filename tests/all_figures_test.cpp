/*
 * Plays exercise 6 from its first Enter wait to the menu by feeding typed keys to a whole lesson,
 * then checks the screen and the lesson's state at the point where the keys run out. The exercise
 * has three parts in a fixed order: twelve figures named beside their labels, a pause, and twelve
 * coloured figures answered by abbreviation. The helpers build the keys of a run by putting these
 * parts end to end, so a test reaches a later question by answering the earlier ones right. Demo
 * mode needs a second way of looking, since what the program writes by itself is replaced before
 * the run ends; there the screen is watched at the waits along the way.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// Rows read whole are compared with their leading blanks but without trailing ones, while text
// read between two columns keeps its blanks at both ends; the expected texts in these tests follow
// that difference.
const std::string instruction_top = "SCRIVI I NOMI DELLE FIGURE :TRIANGOLO,";
const std::string instruction_bottom = " TRAPEZIO, ROMBOIDE , QUADRATO";
const std::string menu_first_line = " nomi delle figure del PELIXAR------>1";

// The twelve figures of the naming stage: label, row and capital name.
struct LabelledFigure {
    // Three or four letters, written from column 25; the answer field begins at column 30 for both
    // lengths, so "ABD" is followed by two blanks and "ABCD" by one.
    std::string_view label;
    int row;
    std::string_view capital_name;
};

// The order is the order of the questions, and the rows run on without a gap: figure n stands in
// row n + 5. The tests rely on both, as when the cursor is expected one row lower after a right
// name.
constexpr std::array<LabelledFigure, 12> labelled_figures = {{
    {"ABCD", 6, "QUADRATO"},
    {"ABD", 7, "TRIANGOLO"},
    {"ALD", 8, "TRIANGOLO"},
    {"ABL", 9, "TRIANGOLO"},
    {"BEIH", 10, "ROMBOIDE"},
    {"FEC", 11, "TRIANGOLO"},
    {"GFIL", 12, "QUADRATO"},
    {"DGF", 13, "TRIANGOLO"},
    {"HIL", 14, "TRIANGOLO"},
    {"BEFD", 15, "TRAPEZIO"},
    {"BEIL", 16, "TRAPEZIO"},
    {"BEFG", 17, "TRAPEZIO"},
}};

// One of the two accepted texts of each coloured figure.
constexpr std::array<std::string_view, 12> abbreviations = {"tri", "TRI",  "ro",   "tri",  "qu",   "TRI",
                                                            "tri", "trap", "TRAP", "trap", "TRAP", "trap"};

// Shifts each letter by the distance between 'A' and 'a', which is right for the capitals A to Z
// and nothing else; a blank or an accented letter would come out as another character.
std::string small_form(std::string_view capital)
{
    std::string small(capital);
    for (char& c : small) {
        c = static_cast<char>(c - 'A' + 'a');
    }
    return small;
}

// Keys from the title to the first naming question.
const std::string to_naming = to_exercise(6) + "\n";

// The names of figures first..last (counted from 1), small and capital forms by turns.
std::string names(int first, int last)
{
    // An odd number gives the small form and an even one the capitals: names(1, 3) is "quadrato",
    // "TRIANGOLO", "triangolo", each with its Enter. When last is below first the result is empty,
    // which lets a test start at figure 1 with names(1, 0).
    std::string keys;
    for (int n = first; n <= last; ++n) {
        const std::string_view capital = labelled_figures.at(static_cast<std::size_t>(n - 1)).capital_name;
        keys += (n % 2 == 0 ? std::string(capital) : small_form(capital)) + "\n";
    }
    return keys;
}

// The abbreviations of figures first..last of the coloured stage, each with
// the Enter of its confirmation.
std::string abbreviated(int first, int last)
{
    // Two Enters follow the text: one ends the typed line, the other passes the wait after a right
    // answer. With one Enter missing, the next abbreviation would be typed at that wait.
    std::string keys;
    for (int n = first; n <= last; ++n) {
        keys += std::string(abbreviations.at(static_cast<std::size_t>(n - 1))) + "\n\n";
    }
    return keys;
}

// Has to stay below to_naming, because strings at namespace scope are built in the order they are
// defined and this one copies the other.
const std::string to_pause = to_naming + names(1, 12);

// A letter of the board and its place on the text screen, row and column counted from 1.
struct Letter {
    const char* letter;
    int row;
    int column;
};

// C, D and F share row 20, so the text of that row alone shows whether all three are there; a
// later test uses this after a report has cleared them.
constexpr Letter letters[] = {
    {"A", 2, 1},   {"B", 2, 23}, {"C", 20, 23}, {"D", 20, 2},  {"E", 11, 23},
    {"F", 20, 12}, {"G", 14, 6}, {"H", 6, 17},  {"I", 16, 17}, {"L", 11, 12},
};

// The keys stop at the exercise's first wait, before the list of figures is written.
TEST(AllFigures, ShowsTheLetteredPiecesWithoutGridAndWaitsForEnter)
{
    const ScriptedRun run = run_keys(to_exercise(6));
    const Surface& s = run.lesson->screen;
    for (const Letter& l : letters) {
        EXPECT_EQ(text_at(s, l.row, l.column, l.column), l.letter) << l.letter;
    }
    EXPECT_EQ(row_text(s, 22), "INVIO");
    EXPECT_EQ(row_text(s, 23), help_line);
    EXPECT_EQ(s.cursor(), (TextCursor{22, 7}));
    EXPECT_EQ(s.pixel(10, 100), 2) << "the magenta frame";
    EXPECT_EQ(s.pixel(130, 84), 1) << "the cyan cut between pieces 4 and 7";
    // The two points lie on lines where a 20 by 16 pixel grid would run, away from the frame and
    // the cuts, so a painted pixel there could come from a grid alone.
    EXPECT_EQ(s.pixel(30, 140), 0) << "no grid line at x = 30";
    EXPECT_EQ(s.pixel(60, 36), 0) << "no grid line at y = 36";
}

TEST(AllFigures, ListsTheTwelveFiguresAndAsksTheFirstBesideItsLabel)
{
    const ScriptedRun run = run_keys(to_naming);
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(text_at(s, 3, 25, 40), "LE FIGURE       ");
    for (const LabelledFigure& figure : labelled_figures) {
        EXPECT_EQ(text_at(s, figure.row, 25, 24 + static_cast<int>(figure.label.size())), figure.label);
        // Reads from just after the label to column 40, so nothing may stand in an answer field
        // before its question. A label of four letters leaves 12 blanks to check, one of three
        // leaves 13.
        EXPECT_EQ(text_at(s, figure.row, 25 + static_cast<int>(figure.label.size()), 40),
                  std::string(16 - figure.label.size(), ' '));
    }
    EXPECT_EQ(row_text(s, 21), instruction_top);
    EXPECT_EQ(row_text(s, 22), instruction_bottom);
    EXPECT_EQ(row_text(s, 23), help_line);
    EXPECT_EQ(s.cursor(), (TextCursor{6, 30}));
    // The state keeps the place of the current answer field too, and has to agree with the cursor.
    EXPECT_EQ(run.lesson->state.label_row, 6);
    EXPECT_EQ(run.lesson->state.label_column, 30);
}

TEST(AllFigures, AllRightRunsThroughBothStagesBackToTheMenu)
{
    // The naming stage, keys names(1, 12): the names stand beside their labels
    // and score nothing.
    const ScriptedRun pause = run_keys(to_pause);
    // Read at the pause, the last moment when all twelve names are on the screen together.
    const Surface& p = pause.lesson->screen;
    const struct {
        int row;
        const char* columns_25_to_40;
    } right_side[] = {
        {3, "LE FIGURE       "},  {6, "ABCD quadrato   "},  {7, "ABD  TRIANGOLO  "},
        {8, "ALD  triangolo  "},  {9, "ABL  TRIANGOLO  "},  {10, "BEIH romboide   "},
        {11, "FEC  TRIANGOLO  "}, {12, "GFIL quadrato   "}, {13, "DGF  TRIANGOLO  "},
        {14, "HIL  triangolo  "}, {15, "BEFD TRAPEZIO   "}, {16, "BEIL trapezio   "},
        {17, "BEFG TRAPEZIO   "},
    };
    for (const auto& line : right_side) {
        EXPECT_EQ(text_at(p, line.row, 25, 40), line.columns_25_to_40) << line.row;
    }
    // Twelve right names leave the score at 0, so the 2400 points at the end come from the
    // coloured stage alone, 200 for each of its figures.
    EXPECT_EQ(pause.lesson->state.points, 0);
    EXPECT_EQ(pause.lesson->state.errors, 0);
    // The pause: "invio" at columns 28 to 32 of row 21, typing from column 37 of row 22.
    EXPECT_EQ(row_text(p, 21), std::string(27, ' ') + "invio");
    EXPECT_EQ(row_text(p, 22), "");
    EXPECT_EQ(p.cursor(), (TextCursor{22, 37}));

    // The coloured stage.
    const ScriptedRun first = run_keys(to_pause + "\n");
    EXPECT_EQ(row_text(first.lesson->screen, 22), "LA FIGURA  1  E' UN ?");
    EXPECT_EQ(text_at(first.lesson->screen, 4, 26, 38), "TRI=TRIANGOLO");
    // The stage number is 1 while the coloured figures are asked and is back at 0 in the menu, as
    // checked below.
    EXPECT_EQ(first.lesson->state.composed_stage, 1);

    // Stops at the closing wait, after the second Enter of the twelfth figure; one more Enter
    // leads to the menu.
    const ScriptedRun last = run_keys(to_pause + "\n" + abbreviated(1, 12));
    EXPECT_EQ(row_text(last.lesson->screen, 23), help_line + "    INVIO");
    EXPECT_EQ(last.lesson->state.points, 2400);

    const ScriptedRun menu = run_keys(to_pause + "\n" + abbreviated(1, 12) + "\n");
    const LessonState& state = menu.lesson->state;
    EXPECT_EQ(menu.status, RunStatus::waiting);
    EXPECT_EQ(row_text(menu.lesson->screen, 2), menu_first_line);
    EXPECT_EQ(row_text(menu.lesson->screen, 16), "    fai la tua scelta");
    // Points and errors outlast the exercise, while the stage and the figure number are set back
    // to 0.
    EXPECT_EQ(state.points, 2400);
    EXPECT_EQ(state.errors, 0);
    EXPECT_EQ(state.composed_stage, 0);
    EXPECT_EQ(state.figure_number, 0);
}

// Follows a mistake through its steps, one Enter at a time: the report, the panel with the right
// answer, and the same question again. The mistake is counted with the report, but the 100 points
// are taken when the panel appears.
TEST(AllFigures, AWrongNameInEachStageIsReportedAndShownRight)
{
    // Naming stage: the typed text is erased and reported on row 21.
    const std::string wrong_name = to_naming + "Quadrato\n";
    const ScriptedRun report = run_keys(wrong_name);
    const Surface& r = report.lesson->screen;
    EXPECT_EQ(row_text(r, 21), "HAI SCRITTO Quadrato GUARDA MEGLIO");
    EXPECT_EQ(row_text(r, 22), "INVIO");
    EXPECT_EQ(text_at(r, 6, 25, 40), "ABCD            ");
    EXPECT_EQ(text_at(r, 20, 1, 40), std::string(40, ' ')) << "the report cleared C, D and F";
    EXPECT_EQ(report.lesson->state.errors, 1);

    const ScriptedRun panel = run_keys(wrong_name + "\n");
    const Surface& p = panel.lesson->screen;
    EXPECT_EQ(text_at(p, 18, 28, 35), cp437("giusto è"));
    EXPECT_EQ(text_at(p, 20, 28, 35), "QUADRATO");
    EXPECT_EQ(panel.lesson->state.points, -100);

    const ScriptedRun again = run_keys(wrong_name + "\n\n");
    const Surface& a = again.lesson->screen;
    // The letters that the report wiped from row 20 have to be drawn again before the question is
    // repeated.
    EXPECT_EQ(row_text(a, 20), " D         F          C");
    EXPECT_EQ(row_text(a, 21), "") << "the instruction is not written again for the same figure";
    EXPECT_EQ(row_text(a, 22), "");
    EXPECT_EQ(row_text(a, 23), help_line);
    EXPECT_EQ(a.cursor(), (TextCursor{6, 30}));

    // Coloured stage: reported on row 21, its right answer in the panel.
    const std::string wrong_abbreviation = wrong_name + "\n\nQUADRATO\n" + names(2, 12) + "\nTRIANGOLO\n";
    const ScriptedRun stage_report = run_keys(wrong_abbreviation);
    EXPECT_EQ(row_text(stage_report.lesson->screen, 21), "HAI SCRITTO TRIANGOLO GUARDA MEGLIO");
    EXPECT_EQ(stage_report.lesson->state.errors, 2);

    const ScriptedRun stage_panel = run_keys(wrong_abbreviation + "\n");
    EXPECT_EQ(text_at(stage_panel.lesson->screen, 20, 28, 30), "tri");
    EXPECT_EQ(stage_panel.lesson->state.points, -200);

    const ScriptedRun menu = run_keys(wrong_abbreviation + "\n\n" + abbreviated(1, 12) + "\n");
    EXPECT_EQ(row_text(menu.lesson->screen, 2), menu_first_line);
    // Two mistakes at 100 points each and twelve right abbreviations at 200 make -200 + 2400 =
    // 2200; a question answered right at the second try still gives its full 200.
    EXPECT_EQ(menu.lesson->state.points, 2200);
    EXPECT_EQ(menu.lesson->state.errors, 2);
}

// One text typed at the question of a figure, counted from 1, and whether it should be accepted.
struct TypedName {
    int figure;
    const char* typed;
    bool right;
};

// Only the whole name in capitals or in small letters counts.
constexpr TypedName typed_names[] = {
    {1, "quadrato", true},  {1, "QUADRATO", true},   {1, "Quadrato", false}, {1, "QU", false},
    {1, "no", false},       {2, "triangolo", true},  {2, "TRIANGOLO", true}, {2, "tri", false},
    {5, "romboide", true},  {5, "ROMBOIDE", true},   {5, "Romboide", false}, {5, "RO", false},
    {7, "QUADRATO", true},  {10, "trapezio", true},  {10, "TRAPEZIO", true}, {10, "TRAPEZI", false},
    {12, "TRAPEZIO", true}, {12, "quadrato", false},
};

// Each text gets a lesson of its own, in which the figures before it have been named right.
TEST(AllFigures, EachFigureTakesItsWholeNameInCapitalsOrInSmallLetters)
{
    for (const TypedName& name : typed_names) {
        const ScriptedRun run = run_keys(to_naming + names(1, name.figure - 1) + name.typed + "\n");
        const Surface& s = run.lesson->screen;
        const int row = labelled_figures.at(static_cast<std::size_t>(name.figure - 1)).row;
        SCOPED_TRACE(std::to_string(name.figure) + " " + name.typed);
        // Holds for right and wrong texts alike: a name earns nothing, and the loss for a wrong
        // one comes with an Enter that these keys do not contain.
        EXPECT_EQ(run.lesson->state.points, 0);
        if (name.right) {
            EXPECT_EQ(run.lesson->state.errors, 0);
            // The last column is 29 plus the length, since the field starts at 30: "quadrato", 8
            // letters, fills columns 30 to 37.
            EXPECT_EQ(text_at(s, row, 30, 29 + static_cast<int>(std::string_view(name.typed).size())),
                      name.typed);
            // After figure 12 comes the pause, so there is no field in the next row for the cursor
            // to move to.
            if (name.figure < 12) {
                EXPECT_EQ(s.cursor(), (TextCursor{row + 1, 30}));
            }
        } else {
            EXPECT_EQ(run.lesson->state.errors, 1);
            EXPECT_EQ(row_text(s, 21), std::string("HAI SCRITTO ") + name.typed + " GUARDA MEGLIO");
            // A wrong text has to be gone from its field, all 11 columns of it, by the time the
            // report stands on row 21.
            EXPECT_EQ(text_at(s, row, 30, 40), std::string(11, ' '));
        }
    }
}

// Types an empty line and then a line of blanks; the two are treated alike.
TEST(AllFigures, AnEmptyLineAsksTheSameFigureAgainWithoutAReport)
{
    const ScriptedRun run = run_keys(to_naming + "\n   \n");
    const Surface& s = run.lesson->screen;
    EXPECT_EQ(s.cursor(), (TextCursor{6, 30}));
    EXPECT_EQ(row_text(s, 21), instruction_top);
    EXPECT_EQ(run.lesson->state.errors, 0);
    EXPECT_EQ(run.lesson->state.label_row, 6);
}

// The names the program writes by itself once "p" has been typed: the
// capital names at the answer fields, and the demo sentences of the coloured
// stage on row 21.
struct DemoRun {
    std::vector<std::string> answer_fields;
    std::vector<std::string> sentences;
    ScriptedRun run;
};

// Runs the keys and looks at the screen whenever the script's callback is called, collecting the
// names at the pause and the sentences at the waits after them. The run itself is kept as well,
// for checks on where it ended.
DemoRun run_in_demo_mode(const std::string& keys)
{
    DemoRun demo;
    demo.run = run_script(keys_from_bytes(keys), [&](const Surface& s) {
        // The cursor at row 22, column 37 marks the pause. Emptying the list first keeps it at
        // twelve entries even if the pause is seen more than once.
        if (s.cursor() == TextCursor{22, 37}) {
            demo.answer_fields.clear();
            for (const LabelledFigure& figure : labelled_figures) {
                demo.answer_fields.push_back(text_at(s, figure.row, 30, 40));
            }
        }
        // The wait after each sentence, and the stage's last wait, which
        // leaves the twelfth sentence standing.
        const std::string sentence = row_text(s, 21);
        const bool demo_wait = s.cursor() == TextCursor{23, 31} && sentence.starts_with("LA FIGURA");
        // A sentence equal to the one just stored is skipped. Without this the twelfth, still
        // standing at the stage's last wait, would be counted twice and the list would hold 13.
        if (demo_wait && (demo.sentences.empty() || demo.sentences.back() != sentence)) {
            demo.sentences.push_back(sentence);
        }
    });
    return demo;
}

// A "p" typed in place of a name has the program write that same name at once and all later ones
// after it, while names given earlier stay as typed.
TEST(AllFigures, PAtANamingQuestionLetsTheProgramWriteEveryLaterName)
{
    const ScriptedRun at_once = run_keys(to_naming + "p\n");
    EXPECT_EQ(text_at(at_once.lesson->screen, 6, 30, 40), "QUADRATO   ");
    EXPECT_EQ(at_once.lesson->state.demo_mode, 1);

    // The Enters add up like this: the pupil names figure 1, "p" yields figure 2, ten Enters bring
    // figures 3 to 12, one passes the pause, 24 are two for each coloured figure, and the last
    // leaves for the menu.
    const std::string keys =
        to_naming + "quadrato\np\n" + std::string(10, '\n') + "\n" + std::string(24, '\n') + "\n";
    const DemoRun demo = run_in_demo_mode(keys);
    // A fatal check, because the lines after it index the list up to 11.
    ASSERT_EQ(demo.answer_fields.size(), 12U);
    EXPECT_EQ(demo.answer_fields[0], "quadrato   ") << "named by the pupil before demo mode";
    for (std::size_t n = 1; n < 12; ++n) {
        const std::string capital(labelled_figures.at(n).capital_name);
        EXPECT_EQ(demo.answer_fields[n], capital + std::string(11 - capital.size(), ' ')) << n + 1;
    }
    ASSERT_EQ(demo.sentences.size(), 12U);
    for (std::size_t n = 0; n < 12; ++n) {
        EXPECT_EQ(demo.sentences[n], coloured_demo_sentence(static_cast<int>(n) + 1));
    }
    EXPECT_EQ(row_text(demo.run.lesson->screen, 2), menu_first_line);
    EXPECT_EQ(demo.run.lesson->state.points, 0);
    EXPECT_EQ(demo.run.lesson->state.errors, 0);
}

TEST(AllFigures, PAtTheFirstEnterWaitPutsTheWholeExerciseInDemoMode)
{
    // Here "p" is spent on the wait before the first question, so all twelve names are still to
    // come and take twelve Enters, against ten in the test above.
    const DemoRun demo = run_in_demo_mode(to_exercise(6) + "p\n" + std::string(12, '\n') + "\n" +
                                          std::string(24, '\n') + "\n");
    ASSERT_EQ(demo.answer_fields.size(), 12U);
    EXPECT_EQ(demo.answer_fields[0], "QUADRATO   ");
    EXPECT_EQ(demo.sentences.size(), 12U);
    EXPECT_EQ(row_text(demo.run.lesson->screen, 2), menu_first_line);
    EXPECT_EQ(demo.run.lesson->state.points, 0);
}

// "*", "-" and "p" are commands at the other waits and questions, but the pause rejects them as it
// does other text, and accepts an empty line or a number.
TEST(AllFigures, ThePauseTakesNoCommandWords)
{
    for (const char* word : {"*", "-", "p"}) {
        const ScriptedRun run = run_keys(to_pause + word + "\n");
        const Surface& s = run.lesson->screen;
        SCOPED_TRACE(word);
        EXPECT_EQ(run.status, RunStatus::waiting);
        // Written over the help line, whose end stays.
        EXPECT_EQ(text_at(s, 23, 1, 15), "Redo from start");
        EXPECT_EQ(row_text(s, 24), std::string(27, ' ') + "invio");
        // The rejected line ended on row 22, so the message lands on row 23, the prompt on row 24
        // and the cursor on row 25, each three rows lower than the first time.
        EXPECT_EQ(s.cursor(), (TextCursor{25, 37})) << "the prompt written again";
        EXPECT_EQ(run.lesson->state.composed_stage, 0);
        EXPECT_EQ(run.lesson->state.demo_mode, 0);
    }

    // Two rejected lines do no lasting harm: the Enter after them starts the coloured stage as
    // usual.
    const ScriptedRun passed = run_keys(to_pause + "*\n-\n\n");
    EXPECT_EQ(passed.status, RunStatus::waiting);
    EXPECT_EQ(row_text(passed.lesson->screen, 22), "LA FIGURA  1  E' UN ?");
    EXPECT_EQ(passed.lesson->state.composed_stage, 1);

    const ScriptedRun number = run_keys(to_pause + "5\n");
    EXPECT_EQ(row_text(number.lesson->screen, 22), "LA FIGURA  1  E' UN ?");
}

}  // namespace
}  // namespace pelixar

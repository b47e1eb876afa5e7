/*
 * Plays key scripts through the lesson program and compares, word for word, what its voice says.
 * One helper runs a script whole and returns its utterances in order; a second plays a script
 * twice to keep only what the last keys brought, and the table of cases is checked through it. The
 * last two tests need no run: they write on a bare screen and ask for its utterance directly, with
 * a count of writes as the mark for what is new.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"
#include "voice/read_aloud.hpp"

namespace pelixar {
namespace {

using test_support::cp437;
using test_support::to_exercise;

// What the voice says over a whole run on these keys (code page 437 bytes).
std::vector<std::string> utterances(std::string_view keys)
{
    // The line at which the keys run out has already been said when the run stops, so even an
    // empty script gives one utterance, the title's.
    return run_script(keys_from_bytes(keys), {},
                      {.author_line = std::nullopt, .utterances = Utterances::kept, .exercise = std::nullopt})
        .utterances;
}

// The utterances the keys bring after those of the start.
std::vector<std::string> utterances_after(const std::string& start, const std::string& keys)
{
    // Only the count of this first run is used, so both runs must say the same up to the end of
    // the start. With one Enter as start the count is 2, title and menu; choosing exercise 1 makes
    // 3, and dropping 2 leaves the demo question.
    const std::size_t before = utterances(start).size();
    std::vector<std::string> all = utterances(start + keys);
    // If the longer run said less than the start alone, the smaller count keeps the erase inside
    // the list.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())));
    return all;
}

const std::string menu =
    "nomi delle figure del pelixar, 1, aree delle figure, 2, basi e altezze delle figure, 3, frazioni, 4, "
    "angoli, 5, nomi di tutte le figure, 6, fai la tua scelta: scrivi il numero dell'esercizio e premi invio";
// It ends with the first figure's question, because list, instruction and question are all written
// before the program waits for a line. The list joins a figure's letters with spaces, the question
// with commas.
const std::string figure_list =
    "le figure, a bi ci di, a bi di, a elle di, a bi elle, bi e i acca, effe e ci, gi effe i elle, di gi "
    "effe, "
    "acca i elle, bi e effe di, bi e i elle, bi e effe gi, scrivi i nomi delle figure, triangolo, trapezio, "
    "romboide, quadrato, figura a, bi, ci, di";
const std::string naming_instruction = "scrivi i nomi delle figure, triangolo, trapezio, romboide, quadrato";
// The legend in front is said only when newly written: after a wrong kind the case expects just
// the part from "questo angolo" on. The same goes for the measure question below.
const std::string kind_question =
    "erre uguale retto, a uguale acuto, o uguale ottuso, questo angolo è erre, a, o?";
const std::string measure_question =
    "retto uguale 90 gradi, acuto uguale 45 gradi, ottuso uguale 135 gradi, questo angolo, misura, 90 gradi, "
    "45 gradi, 135 gradi?";
const std::string areas_question_2 =
    "conta i quadrati, della figura 2, attenzione, 2 mezzi uguale 1 quadrato, area della figura 2?";
const std::string coloured_legend =
    "tri uguale triangolo, qu uguale quadrato, trap uguale trapezio, ro uguale romboide";
// Where the first questions point, said after them.
const std::string piece_1 = "il pezzo 1, a sinistra";
const std::string piece_2 = "il pezzo 2, in basso a sinistra";
const std::string angle_1 = "angolo al centro del quadrato, aperto in su";
const std::string angle_2 = "angolo al centro del quadrato, aperto verso destra";
// The Enter waits of the board's drawing before the first question (six in
// the figure names, which also wait after the last cut).
const std::string board_waits = "\n\n\n\n\n";
// Six Enters bring five more "premi invio", not six: the wait the first one answers was said with
// the start, and the last one brings the question. It must stay below board_waits, since objects
// in one file are initialised in the order they stand.
const std::string cut_waits = board_waits + "\n";

// What start brings is dropped before the comparison, so a case can begin deep in an exercise and
// list only what keys adds.
struct Case {
    const char* what;
    std::string start;  // keys (UTF-8) that lead to the moment the case begins
    std::string keys;   // the keys of the case
    // A wait with nothing new to say adds no entry, so the case that types x at an area question
    // expects an empty list.
    std::vector<std::string> said;
};

// Scripted runs through every exercise, each utterance that the keys bring.
const Case cases[] = {
    {"the menu, and again after a choice it does not take", "\n", "7\n", {menu}},
    {"the menu's choice, then the demo question",
     "\n",
     "1\n",
     {"demo, vuoi vedere la dimostrazione? scrivi esse per sì o enne per no, poi premi invio"}},
    {"figure names: the waits of the cuts, a wrong name and a right one",
     to_exercise(1),
     cut_waits + "zzz\n\n\nt\n\n",
     {"premi invio", "premi invio", "premi invio", "premi invio", "premi invio",
      "triangolo, quadrato, romboide, la figura 1 è un? " + piece_1,
      "hai scritto zeta zeta zeta, guarda meglio, premi invio", "la risposta giusta è triangolo, premi invio",
      "la figura 1 è un? " + piece_1, "giusto, cento punti, premi invio",
      "giusto, cento punti, la figura 2 è un? " + piece_2}},
    {"figure names: a name in other capitals than those taken",
     to_exercise(1) + cut_waits,
     "Triangolo\n\n",
     {"hai scritto triangolo con T maiuscola, guarda meglio, premi invio",
      "la risposta giusta è triangolo, tutto maiuscolo o tutto minuscolo, premi invio"}},
    {"figure names in demo mode",
     to_exercise(1, true),
     cut_waits + "\n\n",
     {"premi invio", "premi invio", "premi invio", "premi invio", "premi invio",
      "triangolo, quadrato, romboide, la figura 1 è un? " + piece_1,
      "la figura 1 è un triangolo, premi invio", "la figura 2 è un? " + piece_2}},
    {"figure names left with *", to_exercise(1) + cut_waits, "*\n", {menu}},
    {"areas: a wrong number, the right one",
     to_exercise(2) + board_waits,
     "7\n\n\n16\n\n",
     {"hai scritto 7, guarda meglio, premi invio", "la risposta giusta è 16, premi invio",
      "area della figura 1? " + piece_1, "giusto, cento punti, premi invio",
      areas_question_2 + " " + piece_2}},
    {"fractions of 64: a right answer that earns nothing",
     to_exercise(4) + "1\n4\n\n1\n16\n\n1\n8\n\n1\n8\n\n1\n4\n\n1\n8\n",
     "32\n",
     {"giusto, un quarto di 64 uguale, 64 diviso 4"}},
    {"areas: an unreadable line", to_exercise(2) + board_waits, "2,5\n", {"ripeti da capo"}},
    {"areas: a line that is no number is read again in silence", to_exercise(2) + board_waits, "x\n", {}},
    {"areas in demo mode",
     to_exercise(2, true) + board_waits,
     "\n\n",
     {"area figura 1 misura 16 unità quadrate, premi invio", areas_question_2 + " " + piece_2}},
    {"bases and heights: a right base, an empty line, a wrong height",
     to_exercise(3) + board_waits + "\n",
     "8\n\n\n5\n\n\n",
     {"giusto, cento punti, linea altezza, orizzontale, premi invio",
      "altezza della figura 1, numero unità lineari? " + piece_1, "numero unità lineari?",
      "hai scritto 5, guarda meglio, premi invio", "la risposta giusta è 4, premi invio",
      "linea altezza, orizzontale, premi invio"}},
    {"bases and heights in demo mode",
     to_exercise(3, true) + board_waits + "\n",
     "\n\n",
     {"misura 8, premi invio", "linea altezza, orizzontale, premi invio"}},
    {"fractions: the fraction on the board, a wrong denominator",
     to_exercise(4),
     "1\n7\n\n\n",
     {"giusto, cento punti, un quarto, denominatore della frazione, numero? il pezzo a sinistra",
      "hai scritto 7, guarda meglio, premi invio", "la risposta giusta è 4, premi invio",
      "denominatore della frazione, numero? il pezzo a sinistra"}},
    {"fractions in demo mode",
     to_exercise(4, true),
     "\n\n",
     {"1, premi invio", "un quarto, denominatore della frazione, numero? il pezzo a sinistra"}},
    {"angles: a wrong kind, a right one, a measure without its degree sign",
     to_exercise(5),
     "x\n\n\nR\n90\n\n\n90°\n",
     {"hai scritto ics, guarda meglio, premi invio", "la risposta giusta è erre, premi invio",
      "questo angolo è erre, a, o? " + angle_1, "giusto, cento punti, " + measure_question + " " + angle_1,
      "hai scritto 90, guarda meglio, premi invio", "la risposta giusta è 90 simbolo dei gradi, premi invio",
      "questo angolo, misura, 90 gradi, 45 gradi, 135 gradi? " + angle_1,
      "giusto, cento punti, " + kind_question + " " + angle_2}},
    {"angles in demo mode",
     to_exercise(5, true),
     "\n\n\n\n",
     {"questo angolo è erre, premi invio", measure_question + " " + angle_1,
      "questo angolo, misura 90 gradi, premi invio", kind_question + " " + angle_2}},
    {"angles: f at the measure leaves for the coloured figures",
     to_exercise(5) + "R\n",
     "f\n",
     {coloured_legend + ", la figura 1 è un? la figura colorata, a sinistra"}},
    {"all the figures: the lettered board, a right name, a wrong one",
     to_exercise(6) + "\n",
     "quadrato\nzz\n\n\n",
     {"giusto, " + naming_instruction + ", figura a, bi, di",
      "hai scritto zeta zeta, guarda meglio, premi invio", "la risposta giusta è triangolo, premi invio",
      "figura a, bi, di"}},
    {"all the figures in demo mode",
     to_exercise(6, true) + "\n",
     "\n",
     {"quadrato, " + naming_instruction + ", figura a, bi, di"}},
    {"coloured figures: a right abbreviation",
     to_exercise(5) + "R\nf\n",
     "TRI\n\n",
     {"giusto, cento punti, premi invio",
      "giusto, cento punti, " + coloured_legend + ", la figura 2 è un? la figura colorata, in alto"}},
};

TEST(ReadAloud, EachScriptedRunSaysWhatAppearedAtEveryLineItWaitsFor)
{
    for (const Case& c : cases) {
        // The table is UTF-8, where the degree sign takes two bytes, so the keys are converted to
        // code page 437 first; said is compared as it stands. A mismatch does not stop the later
        // cases.
        EXPECT_EQ(utterances_after(cp437(c.start), cp437(c.keys)), c.said) << c.what;
    }
}

// Each of the twelve figures is asked by its own letters, the labels of the
// list in the order they stand there, whatever the screen changes around it.
TEST(ReadAloud, EachFigureOfTheLetteredBoardIsAskedByItsLetters)
{
    // The two lists run side by side: names[i] must be right for the figure lettered asked[i]. A
    // wrong name would bring two Enter waits and the same question again, and the keys after it
    // would be out of step.
    const std::vector<std::string> asked = {"a, bi, ci, di",     "a, bi, di",      "a, elle, di",
                                            "a, bi, elle",       "bi, e, i, acca", "effe, e, ci",
                                            "gi, effe, i, elle", "di, gi, effe",   "acca, i, elle",
                                            "bi, e, effe, di",   "bi, e, i, elle", "bi, e, effe, gi"};
    const std::vector<std::string> names = {"quadrato",  "triangolo", "triangolo", "triangolo",
                                            "romboide",  "triangolo", "quadrato",  "triangolo",
                                            "triangolo", "trapezio",  "trapezio",  "trapezio"};
    std::string keys = to_exercise(6) + "\n";
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // Each pass plays the whole script again with one more name: at i = 1 it holds "quadrato",
        // and the last utterance must end in "figura a, bi, di".
        const std::vector<std::string> said = utterances(cp437(keys));
        ASSERT_FALSE(said.empty());
        // Praise and instructions may come first, so only the ending is compared. The word
        // "figura" in front keeps a longer list of letters with the same tail from passing.
        EXPECT_TRUE(said.back().ends_with(", figura " + asked[i])) << said.back();
        keys += names[i] + "\n";
    }
}

TEST(ReadAloud, TheEndOfTheProgramIsSaid)
{
    const std::vector<std::string> said = utterances("\n-\n");
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), end_utterance);
}

TEST(ReadAloud, TheTitleScreenIsSaidAtItsEnterWait)
{
    EXPECT_EQ(utterances(""),
              std::vector<std::string>{
                  "progetto lumia, didattica della matematica, autore, gruppo pelixar, premi invio"});
}

TEST(ReadAloud, TheLetteredBoardIsSaidOnceWithTheFiguresButNotItsLetters)
{
    const std::vector<std::string> said = utterances(cp437(to_exercise(6) + "\n"));
    // Stops the test unless there are five, which makes both indexes below valid. Comparing the
    // whole last text also shows that nothing else on the board was said.
    ASSERT_EQ(said.size(), 5U);
    EXPECT_EQ(said[3], "premi invio");
    EXPECT_EQ(said[4], figure_list);
}

// Checked on one screen: the score line and the help line stand on it, and the
// pupil's typing, but the voice says only the right-answer panel.
TEST(ReadAloud, NeitherTheScoreLineNorTheHelpLineNorTheTypedTextIsSaid)
{
    // These are the same keys as in the utterance check below, so both look at one moment: the
    // wrong 7 has been answered and one Enter pressed.
    ScriptedRun run = run_script(keys_from_bytes(cp437(to_exercise(2) + board_waits + "7\n\n")));
    const Surface& screen = run.lesson->screen;
    // Both lines must really stand on the screen, or their absence from the utterance below would
    // prove nothing.
    EXPECT_EQ(test_support::row_text(screen, 1), "ERRORI  1          PUNTI -100");
    EXPECT_EQ(test_support::row_text(screen, 23), test_support::help_line);
    EXPECT_EQ(utterances_after(cp437(to_exercise(2) + board_waits + "7\n"), "\n"),
              std::vector<std::string>{"la risposta giusta è 16, premi invio"});
}

TEST(ReadAloud, NothingWrittenSinceTheLastLineIsNothingToSay)
{
    Surface screen;
    screen.move_cursor(22, 1);
    screen.print_text("INVIO ", Ending::stay);
    EXPECT_EQ(utterance(screen, 0), "premi invio");
    // Mark 0 took in everything written so far; the present count of writes leaves nothing after
    // it.
    EXPECT_EQ(utterance(screen, screen.text_writes()), "");
    // Written again, the same text has appeared again.
    const std::uint32_t mark = screen.text_writes();
    screen.move_cursor(22, 1);
    screen.print_text("INVIO ", Ending::stay);
    EXPECT_EQ(utterance(screen, mark), "premi invio");
    // Graphics over the text silence it.
    screen.fill_box(0, 168, 47, 175, 1);
    // The box covers exactly the text: six characters of 8 pixels from column 1 are x 0 to 47, and
    // row 22 is y 168 to 175.
    EXPECT_EQ(utterance(screen, mark), "");
}

TEST(ReadAloud, ALoneLetterOrNumberIsALabelExceptWhereAnswersStand)
{
    Surface screen;
    screen.move_cursor(8, 3);
    screen.print_number(1, Ending::new_line);
    screen.move_cursor(20, 23);
    screen.print_text("C", Ending::new_line);
    screen.move_cursor(6, 26);
    screen.print_number(12, Ending::new_line);
    // The 1, the C and the 12 each stand alone outside the answer places, so they stay silent
    // although mark 0 takes in everything.
    EXPECT_EQ(utterance(screen, 0), "");
    screen.move_cursor(19, 28);
    screen.print_number(4, Ending::new_line);
    screen.move_cursor(22, 1);
    screen.print_text("R", Ending::new_line);
    screen.move_cursor(20, 1);
    screen.print_text("HAI SCRITTO ", Ending::stay);
    screen.print_number(7, Ending::stay);
    screen.print_text(" GUARDA MEGLIO", Ending::new_line);
    // The order is from top to bottom, not as written: 4 on row 19, the sentence on row 20, then
    // the R on row 22, though R was printed before the sentence. The three labels are still left
    // out.
    EXPECT_EQ(utterance(screen, 0), "4, hai scritto 7, guarda meglio, erre");
}

}  // namespace
}  // namespace pelixar

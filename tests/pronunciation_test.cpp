#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.hpp"
#include "voice/pronunciation.hpp"

namespace pelixar {
namespace {

struct Case {
    const char* screen;  // UTF-8, as the screen shows it
    const char* spoken;
};

// Screen text beside what the voice says for it.
constexpr Case cases[] = {
    // The table's forms.
    {"LA FIGURA  1  E' UN ?", "la figura 1 è un?"},
    {"QUALE FIGURA E' IL N. 1", "quale figura è il numero 1"},
    {"AREA FIG.  1 MISURA  16 UNITA' QUADRATE", "area figura 1 misura 16 unità quadrate"},
    {"retto=90°", "retto uguale 90 gradi"},
    {"90° * 45° * 135° ?", "90 gradi, 45 gradi, 135 gradi?"},
    {"INVIO", "premi invio"},
    {"                               INVIO", "premi invio"},
    {"invio", "premi invio"},
    {"demo           (s/n)",
     "demo vuoi vedere la dimostrazione? scrivi esse per sì o enne per no, poi premi invio"},
    {"fai la tua scelta ", "fai la tua scelta: scrivi il numero dell'esercizio e premi invio"},
    {"Redo from start", "ripeti da capo"},
    // The fractions the exercises show, with and without the blanks of the
    // print form of numbers; a slash with no denominator is "fratto".
    {" 1 / 2 DI 64=", "un mezzo di 64 uguale"},
    {"1/4", "un quarto"},
    {" 1 / 8 ", "un ottavo"},
    {" 1 / 16 DI 64= 4", "un sedicesimo di 64 uguale 4"},
    {" 1 / 32 ", "un trentaduesimo"},
    {" 1 / 64 ", "un sessantaquattresimo"},
    {" 1 /    ", "1 fratto"},
    {"3/5", "3 fratto 5"},
    {"1/48", "1 fratto 48"},
    // Separators are pauses; a colon between numbers divides.
    {"questo angolo è  R  *  A  * O ?", "questo angolo è erre, a, o?"},
    {"nomi delle figure del PELIXAR------>1", "nomi delle figure del pelixar, 1"},
    {"SCRIVI I NOMI DELLE FIGURE :TRIANGOLO,   TRAPEZIO, ROMBOIDE , QUADRATO",
     "scrivi i nomi delle figure, triangolo, trapezio, romboide, quadrato"},
    {" 64 : 2 ", "64 diviso 2"},
    {"AUTORE :", "autore"},
    // Single letters by their names, in either case.
    {"r = retto", "erre uguale retto"},
    {"a = acuto", "a uguale acuto"},
    {"o = ottuso", "o uguale ottuso"},
    {"HAI SCRITTO x5 GUARDA MEGLIO", "hai scritto ics 5 guarda meglio"},
    {"P", "pi"},
    // Figures named by their corners are spelled; other capitals are words.
    {"ABCD", "a bi ci di"},
    {"BEIH", "bi e i acca"},
    {"FEC", "effe e ci"},
    {"GFIL", "gi effe i elle"},
    {"HIL", "acca i elle"},
    {"BEIL", "bi e i elle"},
    {"HAI SCRITTO", "hai scritto"},
    {"OSSERVA E LEGGI", "osserva e leggi"},
    {"DELLA FIGURA 1", "della figura 1"},
    {"TRI=TRIANGOLO", "tri uguale triangolo"},
    {"CITTA' DI ÉVORA", "città di évora"},
    // Numbers: digits, with "meno" and "virgola".
    {"HAI SCRITTO -3  GUARDA MEGLIO", "hai scritto meno 3 guarda meglio"},
    {"HAI SCRITTO  2.5  GUARDA MEGLIO", "hai scritto 2 virgola 5 guarda meglio"},
    // Nothing to say.
    {"", ""},
    {"   *  ", ""},
    {"\"()\"", ""},
};

TEST(Pronunciation, ScreenTextIsSaidAsTheTableAndTheRulesSay)
{
    for (const Case& c : cases) {
        EXPECT_EQ(spoken_text(utf8_to_cp437(c.screen)), c.spoken) << c.screen;
    }
}

TEST(Pronunciation, EveryLetterHasItsItalianName)
{
    EXPECT_EQ(spoken_text("R"), "erre");
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name(letter_names[static_cast<std::size_t>(letter - 'A')]);
        EXPECT_EQ(spoken_text(std::string(1, letter)), name);
        EXPECT_EQ(spoken_text(std::string(1, static_cast<char>(letter + 32))), name);
    }
}

}  // namespace
}  // namespace pelixar

// The author line's rule: what fits from column 10 of row 12, the Italian
// typewriter's accented capitals, and what the screen cannot show.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/command_line.hpp"
#include "lesson/author_text.hpp"

namespace pelixar {
namespace {

// A code page 437 expectation written with its bytes: "\x85" is à.
struct Accepted {
    // The name as it is typed, in UTF-8: an accented letter takes several bytes here but counts as
    // one character.
    std::string_view text;
    std::string_view line;
};

// An accented Italian capital costs two columns, since it becomes the bare letter and an
// apostrophe: ÌÒÙ goes in as 3 characters and comes out as 6 columns. É is treated the same way
// although code page 437 has a code for it. Ä and the small accented letters keep one byte each.
TEST(AuthorLine, AcceptsWhatFitsAndWritesAccentedCapitalsWithAnApostrophe)
{
    // The last case types symbols whose codes on the screen, 1 and 127, are control codes in
    // ASCII. They are accepted as symbols, while a typed byte 127 is among the refusals below.
    const Accepted cases[] = {
        {"", ""},
        {"CLASSE 4B", "CLASSE 4B"},
        {"GRUPPO PELIXAR", "GRUPPO PELIXAR"},
        {"SCUOLA PRIMARIA G. VERDI 123456", "SCUOLA PRIMARIA G. VERDI 123456"},  // 31, the whole row
        {"SCUOLA DI CITTÀ", "SCUOLA DI CITTA'"},
        {"PERCHÉ", "PERCHE'"},
        {"È", "E'"},
        {"ÌÒÙ", "I'O'U'"},
        {"SCUOLA PRIMARIA DI CITTÀ BASSA", "SCUOLA PRIMARIA DI CITTA' BASSA"},  // 30 characters, 31 columns
        {"città", "citt\x85"},
        {"è é ì ò ù", "\x8A \x82 \x8D \x95 \x97"},
        {"Ä ß ñ ° ½ π", "\x8E \xE1 \xA4 \xF8 \xAB \xE3"},
        {R"("A\B")", R"("A\B")"},
        {"☺ ⌂", "\x01 \x7F"},
    };
    for (const Accepted& c : cases) {
        const AuthorLineCheck check = check_author_line(c.text);
        // This has to be the ASSERT form: the next line dereferences the optional, which is empty
        // for a refused name.
        ASSERT_TRUE(check.line.has_value()) << c.text << ": " << check.refusal;
        EXPECT_EQ(*check.line, c.line) << c.text;
        EXPECT_EQ(check.refusal, "") << c.text;
    }
}

struct Refused {
    std::string_view text;
    std::string_view refusal;
};

TEST(AuthorLine, RefusesWithOneItalianLineWhatDoesNotFitOrShow)
{
    // Positions are counted in characters from 1, not in bytes: in the last case À fills the first
    // two bytes, so the stray third byte is reported at character 2. Length is counted in columns
    // once the capitals are written out: the name with CITTÀ BASSA! has 31 typed characters but is
    // refused as 32. For ŁÓDŹ only the first character that cannot be shown is named.
    const Refused cases[] = {
        {"SCUOLA PRIMARIA G. VERDI 1234567", "nome della classe: troppo lungo, 32 caratteri: nel titolo ne "
                                             "stanno al più 31"},
        {"SCUOLA PRIMARIA DI CITTÀ BASSA!", "nome della classe: troppo lungo, 32 caratteri (le maiuscole "
                                            "accentate ne prendono due): nel titolo ne "
                                            "stanno al più 31"},
        {"5 €", "nome della classe: il carattere 3, \"€\" (euro, U+20AC), non si può scrivere sullo schermo"},
        {"CLASSE 4–B", "nome della classe: il carattere 9, \"–\" (trattino lungo, U+2013), non si può "
                       "scrivere sullo schermo"},
        {"ÓSCAR", "nome della classe: il carattere 1, \"Ó\" (U+00D3), non si può scrivere sullo schermo"},
        {"ŁÓDŹ", "nome della classe: il carattere 1, \"Ł\" (U+0141), non si può scrivere sullo schermo"},
        {"CLASSE 😀", "nome della classe: il carattere 8, \"😀\" (U+1F600), non si può scrivere sullo schermo"},
        {"A\tB",
         "nome della classe: il carattere 2, un carattere di controllo (U+0009), non si può scrivere sullo "
         "schermo"},
        {"A\nB",
         "nome della classe: il carattere 2, un carattere di controllo (U+000A), non si può scrivere sullo "
         "schermo"},
        {"AB\x7F",
         "nome della classe: il carattere 3, un carattere di controllo (U+007F), non si può scrivere "
         "sullo schermo"},
        {"CITT\xC0", "nome della classe: il testo non è UTF-8 al carattere 5"},  // À in Latin-1
        {"\xFF", "nome della classe: il testo non è UTF-8 al carattere 1"},
        {"\xC3\x80\xC3", "nome della classe: il testo non è UTF-8 al carattere 2"},
    };
    for (const Refused& c : cases) {
        const AuthorLineCheck check = check_author_line(c.text);
        // Together with the accepted cases this fixes the rule of the result: either a line and an
        // empty refusal, or no line and a message.
        EXPECT_FALSE(check.line.has_value()) << c.text;
        EXPECT_EQ(check.refusal, c.refusal) << c.text;
    }
}

// Started from the desktop's menu, the window's message box says what is wrong
// with a class name and where it is changed: in the menu entry's copy.
TEST(AuthorLine, TheWindowsMessageBoxSaysWhereTheNameIsChanged)
{
    // The refusal comes from the real check, and the box must carry it unchanged between the
    // heading and the advice.
    const std::string box = refusal_for_the_teacher(check_author_line("CLASSE 4–B").refusal);
    EXPECT_EQ(box,
              "Pelixar non può partire:\n\n"
              "nome della classe: il carattere 9, \"–\" (trattino lungo, U+2013), non si può scrivere sullo "
              "schermo\n\n"
              "Il nome della classe si cambia dove è scritto, dopo --autore: nella copia della voce del menu "
              "che avvia Pelixar (il file pelixar.desktop in /usr/local/share/applications o in "
              "~/.local/share/applications), alla riga Exec=.");
    // A refusal about another option gets other advice, without the sentence on the class name and
    // --autore. Only the tail is compared, from the blank line that parts it from the refusal.
    EXPECT_TRUE(
        refusal_for_the_teacher("--esercizio vuole il numero di un esercizio, da 1 a 6")
            .ends_with("\n\nSi corregge dove è scritto: nella copia della voce del menu che avvia Pelixar "
                       "(il file pelixar.desktop in /usr/local/share/applications o in "
                       "~/.local/share/applications), alla riga Exec=."));
}

}  // namespace
}  // namespace pelixar

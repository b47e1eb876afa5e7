// The author line's rule: what fits from column 10 of row 12, the Italian
// typewriter's accented capitals, and what the screen cannot show.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lesson/author_text.hpp"

namespace pelixar {
namespace {

// A code page 437 expectation written with its bytes: "\x85" is à.
struct Accepted {
    // The author's text as it is handed to check_author_line, in UTF-8.
    std::string_view text;
    // One byte for each screen column, so its length is the width that must fit: "CITTÀ" is 5
    // characters but 6 bytes here, since À turns into A and an apostrophe.
    std::string_view line;
};

TEST(AuthorLine, AcceptsWhatFitsAndWritesAccentedCapitalsWithAnApostrophe)
{
    // The rows pair capitals that need the apostrophe with letters that do not: à has its own byte
    // \x85 in code page 437 and À has none, while Ä has one (\x8E) and so stays one column wide.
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
        // The check is fatal because the next line dereferences the optional, which must not be
        // empty there.
        ASSERT_TRUE(check.line.has_value()) << c.text << ": " << check.refusal;
        EXPECT_EQ(*check.line, c.line) << c.text;
        EXPECT_EQ(check.refusal, "") << c.text;
    }
}

struct Refused {
    std::string_view text;
    // Compared as a whole, so the wording, the character number and the code point are all fixed
    // by the test.
    std::string_view refusal;
};

TEST(AuthorLine, RefusesWithOneItalianLineWhatDoesNotFitOrShow)
{
    // Character numbers start at 1 and count code points, not bytes. In "\xC3\x80\xC3" the first
    // two bytes are À, character 1, so the lone lead byte is reported as character 2. "ŁÓDŹ" is
    // refused for its first unshowable letter alone. The length counts columns after the
    // apostrophes are added, so 31 characters with one À give 32.
    const Refused cases[] = {
        {"SCUOLA PRIMARIA G. VERDI 1234567", "nome dell'autore: troppo lungo, 32 caratteri: nel titolo ne "
                                             "stanno 31 (colonne da 10 a 40 della riga 12)"},
        {"SCUOLA PRIMARIA DI CITTÀ BASSA!", "nome dell'autore: troppo lungo, 32 caratteri (le maiuscole "
                                            "accentate ne prendono due): nel titolo ne "
                                            "stanno 31 (colonne da 10 a 40 della riga 12)"},
        {"5 €", "nome dell'autore: il carattere 3, \"€\" (U+20AC), non si può scrivere sullo schermo"},
        {"ÓSCAR", "nome dell'autore: il carattere 1, \"Ó\" (U+00D3), non si può scrivere sullo schermo"},
        {"ŁÓDŹ", "nome dell'autore: il carattere 1, \"Ł\" (U+0141), non si può scrivere sullo schermo"},
        {"CLASSE 😀", "nome dell'autore: il carattere 8, \"😀\" (U+1F600), non si può scrivere sullo schermo"},
        {"A\tB",
         "nome dell'autore: il carattere 2, un carattere di controllo (U+0009), non si può scrivere sullo "
         "schermo"},
        {"A\nB",
         "nome dell'autore: il carattere 2, un carattere di controllo (U+000A), non si può scrivere sullo "
         "schermo"},
        {"AB\x7F",
         "nome dell'autore: il carattere 3, un carattere di controllo (U+007F), non si può scrivere "
         "sullo schermo"},
        {"CITT\xC0", "nome dell'autore: il testo non è UTF-8 al carattere 5"},  // À in Latin-1
        {"\xFF", "nome dell'autore: il testo non è UTF-8 al carattere 1"},
        {"\xC3\x80\xC3", "nome dell'autore: il testo non è UTF-8 al carattere 2"},
    };
    for (const Refused& c : cases) {
        const AuthorLineCheck check = check_author_line(c.text);
        // A refusal leaves no line behind, so a caller can tell the two results apart by the
        // optional alone.
        EXPECT_FALSE(check.line.has_value()) << c.text;
        EXPECT_EQ(check.refusal, c.refusal) << c.text;
    }
}

}  // namespace
}  // namespace pelixar

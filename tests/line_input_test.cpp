/*
 * Checks how a typed line becomes a field or a number. parse_typed_line judges a finished line by
 * itself, while read_line and read_number take keys from a scripted keyboard and echo them on a
 * surface. A line that is refused brings "Redo from start" and the prompt again, so one call may
 * use up several lines of keys.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "program/scripted_run.hpp"
#include "screen/line_input.hpp"
#include "screen/surface.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// Blanks, tabs and line feeds in front are dropped, but at the end only spaces are. An opening
// quote protects commas and blanks up to the closing quote, which may be missing; a quote further
// on is an ordinary character. A comma outside quotes, or text after the closing quote, refuses
// the line.
TEST(TypedLine, GivesItsFieldOrAsksAgain)
{
    const struct {
        const char* typed;
        // No value means the line is refused; an empty string is a valid empty field.
        std::optional<std::string> field;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"   abc   ", "abc"},
        {"\t\n abc", "abc"},
        {"a b", "a b"},
        {"Triangolo", "Triangolo"},
        {"\"ab\"", "ab"},
        {"  \" a, b \"  ", " a, b "},
        {"\"ab", "ab"},
        {"ab\"c", "ab\"c"},
        {"90\xF8", "90\xF8"},
        {"a,b", std::nullopt},
        {"a,", std::nullopt},
        {",", std::nullopt},
        {"\"ab\"c", std::nullopt},
        {"\"ab\",", std::nullopt},
        {"abc\t", "abc\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_typed_line(c.typed), c.field) << '"' << c.typed << '"';
    }
}

// The keys must include the Enter that ends the reading, as the keyboard throws KeysSpent when
// asked for more than it has.
struct Reader {
    explicit Reader(std::string_view keys) : keyboard(keys_from_bytes(keys)) {}
    ScriptedKeyboard keyboard;
    Surface screen;
};

TEST(ReadLine, EchoesTypingAfterThePromptAndMovesToTheNextRow)
{
    Reader r("ab\bc\n");
    r.screen.move_cursor(5, 3);
    EXPECT_EQ(read_line(r.screen, r.keyboard, "NOME", QuestionMark::yes), "ac");
    EXPECT_EQ(row_text(r.screen, 5), "  NOME? ac");
    EXPECT_EQ(r.screen.cursor(), (TextCursor{6, 1}));
}

TEST(ReadLine, RedoFromStartWritesThePromptAgainOnANewRow)
{
    Reader r("a,b\n\"ab\"c\nok\n");
    r.screen.move_cursor(4, 1);
    // This text is five characters longer than "Redo from start", so a message that did not clear
    // the row would leave "scita" behind it.
    r.screen.print_text("* =inizio  - =uscita", Ending::stay);  // the message covers what stood there
    r.screen.move_cursor(3, 1);
    EXPECT_EQ(read_line(r.screen, r.keyboard, "? ", QuestionMark::no), "ok");
    EXPECT_EQ(row_text(r.screen, 3), "? a,b");
    EXPECT_EQ(row_text(r.screen, 4), "Redo from start");
    EXPECT_EQ(row_text(r.screen, 5), "? \"ab\"c");
    EXPECT_EQ(row_text(r.screen, 6), "Redo from start");
    EXPECT_EQ(row_text(r.screen, 7), "? ok");
}

TEST(ReadLine, APromptContinuesOnTheNextRowAfterColumnForty)
{
    Reader r("x\n");
    r.screen.move_cursor(21, 1);
    const std::string prompt = std::string(45, '.');
    read_line(r.screen, r.keyboard, prompt, QuestionMark::no);
    EXPECT_EQ(row_text(r.screen, 21), std::string(40, '.'));
    EXPECT_EQ(row_text(r.screen, 22), ".....x");
}

TEST(ReadLine, BackspaceWalksBackOverARowBreakAndStopsAtTheStart)
{
    // The first three backspaces have nothing to delete. The four y fill columns 38 to 40 and
    // column 1 of row 11; three more backspaces leave one y, and z lands in column 39.
    std::string keys = std::string(3, '\b') + std::string(4, 'y') + "\b\b\bz\n";
    Reader r(keys);
    r.screen.move_cursor(10, 38);
    EXPECT_EQ(read_line(r.screen, r.keyboard, "", QuestionMark::no), "yz");
    EXPECT_EQ(row_text(r.screen, 10), std::string(37, ' ') + "yz");
    EXPECT_EQ(row_text(r.screen, 11), "");
}

TEST(ReadLine, TakesEightyCharactersAndScrollsRatherThanLeaveTheSurface)
{
    Reader r(std::string(120, 'k') + "\n");
    r.screen.move_cursor(25, 30);
    r.screen.print_text("BOTTOM", Ending::stay);
    EXPECT_EQ(read_line(r.screen, r.keyboard, "", QuestionMark::no), std::string(80, 'k'));
    EXPECT_EQ(r.screen.cursor(), (TextCursor{25, 1}));
    // BOTTOM ends in column 35, so the 80 characters split into 5, 40 and 35. Two row breaks and
    // the Enter scroll three times, which lifts row 25 to row 22.
    EXPECT_EQ(row_text(r.screen, 22), std::string(29, ' ') + "BOTTOM" + std::string(5, 'k'));
    EXPECT_EQ(row_text(r.screen, 23), std::string(40, 'k'));
    EXPECT_EQ(row_text(r.screen, 24), std::string(35, 'k'));
}

TEST(ReadNumber, RefusesWhatIsNotANumberAndPassesAnEmptyLine)
{
    Reader r("*\n-\n12abc\n\n");
    r.screen.move_cursor(1, 1);
    EXPECT_EQ(read_number(r.screen, r.keyboard, "N", QuestionMark::no), 0.0F);
    EXPECT_EQ(row_text(r.screen, 2), "Redo from start");
    // Three refused lines take two rows each, so the fourth prompt is on row 7, where the empty
    // line gives 0.
    EXPECT_EQ(row_text(r.screen, 7), "N");

    Reader s("&H20\n");
    // &H marks a hexadecimal number: 2 * 16 + 0 = 32.
    EXPECT_EQ(read_number(s.screen, s.keyboard, "", QuestionMark::no), 32.0F);
}

}  // namespace
}  // namespace pelixar

// The headless driver's script: UTF-8 read in pieces of any size into one byte
// a key, refused at its first character that is not UTF-8 or that code page
// 437 lacks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "program/scripted_run.hpp"
#include "support/key_scripts.hpp"
#include "support/screen_checks.hpp"

namespace pelixar {
namespace {

using namespace test_support;

// The iterator pair fixes the length, so a zero byte among the keys survives; the "a\0b" case
// depends on that.
std::string bytes_of(const KeyScript& keys)
{
    return {keys.begin(), keys.end()};
}

// The script read in two pieces, cut after `cut` bytes.
ParsedScript read_in_two(std::string_view utf8, std::size_t cut)
{
    // What add returns is ignored on purpose: the second piece is handed over even when the first
    // was refused, and the error must still be the first one. A cut of 0 or of the full size makes
    // one piece empty, while a larger cut would make substr throw.
    ScriptReader reader;
    reader.add(utf8.substr(0, cut));
    reader.add(utf8.substr(cut));
    return std::move(reader).finish();
}

TEST(KeyScript, EachCharacterBecomesItsCodePage437ByteWhereverTheScriptIsCut)
{
    const struct {
        // A std::string rather than a char pointer, because one script holds a zero byte that
        // would end a C string.
        std::string utf8;
        std::string keys;  // code page 437 bytes
    } cases[] = {
        {"", ""},
        {"\n3\n", "\n3\n"},
        {"3è\n", cp437("3è\n")},
        {"90°\b\r\n", "90\xF8\b\r\n"},
        {"½ ▒ ◙", "\xAB \xB1 \x0A"},  // ◙ is byte 10, which a keyboard reads as Enter
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"Σ", "\xE4"},
    };
    for (const auto& c : cases) {
        // The bound is inclusive, so the empty piece comes first once and last once. Cuts inside a
        // character are covered too: "3è\n" is four bytes, and cut 2 leaves one byte of è in each
        // piece.
        for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) {
            const ParsedScript parsed = read_in_two(c.utf8, cut);
            EXPECT_FALSE(parsed.error) << c.utf8 << " cut at " << cut;
            EXPECT_EQ(bytes_of(parsed.keys), c.keys) << c.utf8 << " cut at " << cut;
        }
    }
}

TEST(KeyScript, TheFirstBadCharacterIsNamedByItsPositionAndWhatIsWrong)
{
    using Kind = ScriptError::Kind;
    const struct {
        std::string utf8;
        Kind kind;
        // Position and byte both count from 1 and drift apart after a longer character. In
        // "è\xFF€" the è fills bytes 1 and 2, so the bad byte is character 2 at byte 3.
        std::size_t position;  // in characters
        std::size_t byte;
        std::string message;
    } cases[] = {
        {"abc\x80", Kind::not_utf8, 4, 4, "il carattere 4 (byte 4, 0x80) non è UTF-8"},
        {"è\xFF€", Kind::not_utf8, 2, 3, "il carattere 2 (byte 3, 0xFF) non è UTF-8"},
        {"\xC0\xAF", Kind::not_utf8, 1, 1, "il carattere 1 (byte 1, 0xC0) non è UTF-8"},  // overlong '/'
        {"ab\xED\xA0\x80", Kind::not_utf8, 3, 3, "il carattere 3 (byte 3, 0xED) non è UTF-8"},  // a surrogate
        {"\n\xE2\x82", Kind::not_utf8, 2, 2, "il carattere 2 (byte 2, 0xE2) non è UTF-8"},      // cut short
        {"\xC3\x28", Kind::not_utf8, 1, 1, "il carattere 1 (byte 1, 0xC3) non è UTF-8"},
        {"è\n€\xFF", Kind::no_code_page_437_form, 3, 4, "il carattere 3 (U+20AC) non è nella code page 437"},
        {"\xEF\xBF\xBD", Kind::no_code_page_437_form, 1, 1,
         "il carattere 1 (U+FFFD) non è nella code page 437"},
        {"a\U0001F600", Kind::no_code_page_437_form, 2, 2,
         "il carattere 2 (U+01F600) non è nella code page 437"},
    };
    for (const auto& c : cases) {
        // The error may not depend on the cut. For "\n\xE2\x82" only finish can tell that the
        // character is incomplete, and it must still name byte 2, where that character began.
        for (std::size_t cut = 0; cut <= c.utf8.size(); ++cut) {
            const ParsedScript parsed = read_in_two(c.utf8, cut);
            // An assertion that stops the test, since the lines below dereference the optional
            // error.
            ASSERT_TRUE(parsed.error) << c.utf8 << " cut at " << cut;
            EXPECT_EQ(parsed.error->kind, c.kind) << c.message;
            EXPECT_EQ(parsed.error->position, c.position) << c.message;
            EXPECT_EQ(parsed.error->byte, c.byte) << c.message;
            EXPECT_EQ(parsed.error->message, c.message) << "cut at " << cut;
            // A refused script yields no keys, not even the good ones before the error, such as
            // the three letters of "abc\x80".
            EXPECT_TRUE(parsed.keys.empty()) << c.message;
        }
    }
}

TEST(KeyScript, ReadingStopsAtTheFirstErrorWhateverFollows)
{
    ScriptReader reader;
    EXPECT_TRUE(reader.add("\n1\n"));
    EXPECT_FALSE(reader.add("n\xFF"));
    // This € would be an error of its own at character 6, yet the one kept is 0xFF, the fifth
    // character after "\n1\n" and "n".
    EXPECT_FALSE(reader.add("€"));
    const ParsedScript parsed = std::move(reader).finish();
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->position, 5U);
}

TEST(KeyScript, TheKeyboardMakesKeysOfTheBytesAsTheProgramAsksForThem)
{
    ScriptedKeyboard keyboard(keys_from_script("a\r\n\b\xE2\x97\x99").keys);
    const Surface screen;
    EXPECT_EQ(keyboard.next_key(screen), Key::character('a'));
    EXPECT_EQ(keyboard.next_key(screen), Key::enter()) << "the carriage return is skipped";
    EXPECT_EQ(keyboard.next_key(screen), Key::backspace());
    EXPECT_EQ(keyboard.next_key(screen), Key::enter()) << "U+25D9 is byte 10";
    // Five bytes give four keys: the skipped carriage return is not counted as used.
    EXPECT_EQ(keyboard.keys_used(), 4U);
    EXPECT_THROW(keyboard.next_key(screen), KeysSpent);
}

// A script of the driver plays as the same keys typed: the menu after the title.
TEST(KeyScript, AScriptRunsTheProgramLikeItsKeys)
{
    // The two bytes make a single Enter, which is enough to leave the title.
    const ScriptedRun run = run_script(keys_from_script("\r\n").keys);
    EXPECT_EQ(row_text(run.lesson->screen, 16), "    fai la tua scelta");
}

}  // namespace
}  // namespace pelixar

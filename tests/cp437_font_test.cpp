// Code page 437 <-> Unicode, the strict UTF-8 decoder, and the font's glyphs:
// blanks are empty, drawn glyphs exist, and text glyphs can be told apart.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.hpp"
#include "screen/font.hpp"

namespace pelixar {
namespace {

TEST(Cp437, MapsBytesAndCharactersBothWays)
{
    struct Case {
        std::uint8_t byte;
        char32_t character;
    };
    const Case cases[] = {
        {138, U'\u00E8'},                                             // è
        {248, U'\u00B0'},                                             // °
        {'A', U'A'},       {' ', U' '}, {'~', U'~'}, {1, U'\u263A'},  // ☺
        {0x1F, U'\u25BC'},                                            // ▼
        {127, U'\u2302'},                                             // ⌂
        {142, U'\u00C4'},                                             // Ä
        {0xE3, U'\u03C0'},                                            // π
        {0xFB, U'\u221A'},                                            // √
        {255, U'\u00A0'},                                             // no-break space
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.character) << "byte " << int{c.byte};
        EXPECT_EQ(unicode_to_cp437(c.character), std::optional<std::uint8_t>{c.byte})
            << "byte " << int{c.byte};
    }
    EXPECT_EQ(cp437_to_unicode(0), U' ');
}

TEST(Cp437, ControlCodesMapToThemselvesAndUnknownCharactersToNothing)
{
    const std::vector<std::pair<char32_t, std::optional<std::uint8_t>>> cases = {
        {0x0000, 0x00},
        {0x0001, 0x01},
        {0x000A, 0x0A},
        {0x001F, 0x1F},
        {0x007F, 0x7F},
        {U'\u20AC', std::nullopt},  // €
        {U'\u0142', std::nullopt},  // ł
        {U'\u0080', std::nullopt},
        {U'\uFFFD', std::nullopt},
        {U'\U0001F600', std::nullopt},
    };
    for (const auto& [character, byte] : cases) {
        EXPECT_EQ(unicode_to_cp437(character), byte) << "U+" << std::hex << std::uint32_t{character};
    }
}

TEST(Cp437, TypedTextKeepsPrintableCharactersAndDropsControlCharacters)
{
    const std::vector<std::pair<char32_t, std::optional<std::uint8_t>>> cases = {
        {U'a', 'a'},
        {U' ', ' '},
        {U'~', '~'},
        {U'\u00E8', 138},   // è
        {U'\u00B0', 248},   // °
        {U'\u263A', 0x01},  // ☺, the glyph of byte 1, is typed as that byte
        // Control characters (Backspace, Tab, line feed, carriage return and
        // Escape among them) are never typed text.
        {0x0000, std::nullopt},
        {0x0008, std::nullopt},
        {0x0009, std::nullopt},
        {0x000A, std::nullopt},
        {0x000D, std::nullopt},
        {0x001B, std::nullopt},
        {0x001F, std::nullopt},
        {0x007F, std::nullopt},
        {U'\u20AC', std::nullopt},  // €
    };
    for (const auto& [character, byte] : cases) {
        EXPECT_EQ(typed_text_byte(character), byte) << "U+" << std::hex << std::uint32_t{character};
    }
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8)
{
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const std::string utf8 = cp437_to_utf8(std::string(1, static_cast<char>(byte)));
        const DecodedChar decoded = decode_utf8(utf8);
        EXPECT_EQ(decoded.length, utf8.size()) << "byte " << code;
        EXPECT_EQ(decoded.code_point, cp437_to_unicode(byte)) << "byte " << code;
        // Byte 0 shows as a blank, so it comes back as the space.
        EXPECT_EQ(unicode_to_cp437(decoded.code_point), code == 0 ? 0x20 : byte) << "byte " << code;
    }
    EXPECT_EQ(cp437_to_utf8("x\x8A"
                            "5\xF8"),
              "x\u00E8"
              "5\u00B0");
}

TEST(DecodeUtf8, DecodesTheFirstCharacterAndRejectsMalformedSequences)
{
    struct Case {
        std::string_view text;
        char32_t code_point;
        std::size_t length;
        bool cut_short = false;  // the right start of a character the text ends inside
    };
    const Case cases[] = {
        {"AB", U'A', 1},
        {"\xC3\xA8", 0xE8, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\xC0\x80", 0xFFFD, 1},          // overlong U+0000
        {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong '/'
        {"\xF0\x8F\xBF\xBF", 0xFFFD, 1},  // overlong U+FFFF
        {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate U+D800
        {"\xF4\x90\x80\x80", 0xFFFD, 1},  // U+110000
        {"\xF5\x80\x80\x80", 0xFFFD, 1},
        {"\x80", 0xFFFD, 1},  // stray continuation byte
        {"\xFF", 0xFFFD, 1},
        {"\xE2\x82", 0xFFFD, 1, true},      // truncated
        {"\xC3", 0xFFFD, 1, true},          // truncated
        {"\xE0", 0xFFFD, 1, true},          // truncated
        {"\xF0\x9F\x98", 0xFFFD, 1, true},  // truncated
        {"\xE0\x80", 0xFFFD, 1},            // truncated, but overlong whatever follows
        {"\xED\xA0", 0xFFFD, 1},            // truncated, but a surrogate whatever follows
        {"\xC3"
         "A",
         0xFFFD, 1},  // continuation missing
        {"\xE2\x82"
         "A",
         0xFFFD, 1},  // continuation missing
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const DecodedChar decoded = decode_utf8(c.text);
        EXPECT_EQ(decoded.code_point, c.code_point) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(decoded.cut_short, c.cut_short) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(decoded.malformed(), c.code_point == 0xFFFD) << testing::PrintToString(std::string(c.text));
    }
}

bool is_empty(const Glyph& glyph)
{
    return std::ranges::all_of(glyph, [](std::uint8_t row) { return row == 0; });
}

TEST(Font, BlanksAreEmptyAndDrawnGlyphsAreNot)
{
    for (const int blank : {0x00, 0x20, 0xFF}) {
        EXPECT_TRUE(is_empty(font_glyphs[blank])) << "byte " << blank;
    }
    // 'A' (0x41) plus the seven characters the console font lacks: ► ◄ ₧ ⌐ ∞ ∩ ≡.
    for (const int drawn : {0x41, 0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF, 0xF0}) {
        EXPECT_FALSE(is_empty(font_glyphs[drawn])) << "byte " << drawn;
    }
}

TEST(Font, TextGlyphsAreDistinct)
{
    // Text on screen is read back by exact glyph match, so no two of these may
    // share a glyph: printable ASCII, the Italian accented letters, ° and π.
    std::vector<int> text;
    for (int code = 0x20; code < 0x7F; ++code) {
        text.push_back(code);
    }
    for (const char32_t c :
         {U'\u00E0', U'\u00E8', U'\u00E9', U'\u00EC', U'\u00F2', U'\u00F9', U'\u00B0', U'\u03C0'}) {
        text.push_back(unicode_to_cp437(c).value());
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t j = i + 1; j < text.size(); ++j) {
            EXPECT_NE(font_glyphs[text[i]], font_glyphs[text[j]])
                << "bytes " << text[i] << " and " << text[j];
        }
    }
}

}  // namespace
}  // namespace pelixar

/*
 * Checks the conversions between floats and text in both directions. number_text and print_form
 * write a value, the second adding a trailing blank. number_value reads as much of a number as a
 * text starts with and falls back to 0, while whole_number_value gives no value unless the whole
 * text fits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screen/numbers.hpp"

namespace pelixar {
namespace {

TEST(PrintForm, WholeNumbersHaveASignPlaceAndATrailingBlank)
{
    // Up to seven digits are written out, so 9999999 is plain and 1e7 takes an exponent. The
    // largest float is rounded to seven digits, 3.402823E+38.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {5, " 5"},
        {16, " 16"},
        {-100, "-100"},
        {-0.0F, " 0"},
        {9999999, " 9999999"},
        {64, " 64"},
        {2.5F, " 2.5"},
        {-0.25F, "-0.25"},
        {1e7F, " 1E+07"},
        {1.5e20F, " 1.5E+20"},
        {3.4028235e38F, " 3.402823E+38"},
        {1e-30F, " 1E-30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_text(c.value), c.text) << c.value;
        EXPECT_EQ(print_form(c.value), std::string(c.text) + " ") << c.value;
    }
}

TEST(PrintForm, NeverLongerThanFourteenCharacters)
{
    for (const float value : {1.2345678e-20F, -1.2345678e+38F, 123456.78F, -0.0001234567F}) {
        EXPECT_LE(number_text(value).size(), 14U) << number_text(value);
    }
}

TEST(NumberValue, ReadsTheNumberAtTheStartOfAText)
{
    // Reading stops at the first character that cannot go on: "1/4" gives 1, and "3e+" gives 3
    // because its exponent has no digits. 8 is no octal digit, so "&o8" gives 0. D marks an
    // exponent as E does, and 1e999 becomes the largest float, not infinity.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"", 0},        {"abc", 0},
        {"16", 16},     {"16 cm", 16},
        {"16.0", 16},   {"015", 15},
        {"  7", 7},     {"-3", -3},
        {"+4", 4},      {".5", 0.5F},
        {"5.", 5},      {"1/4", 1},
        {"1e3", 1000},  {"2E-1", 0.2F},
        {"1.5D2", 150}, {"3e", 3},
        {"3e+", 3},     {"&H1F", 31},
        {"&hff", 255},  {"&O17", 15},
        {"&o8", 0},     {"&", 0},
        {"-&H10", -16}, {"90\xF8", 90},
        {"- 5", 0},     {"1e999", 3.4028235e38F},
        {"1e-999", 0},  {"no", 0},
        {"p", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_value(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(NumberValue, IsSinglePrecision)
{
    EXPECT_EQ(number_value("0.1"), 0.1F);
    // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to 16777216.
    EXPECT_EQ(number_value("16777217"), 16777216.0F);
}

TEST(WholeNumberValue, TheWholeTextMustReadAsANumber)
{
    // Blank text counts as 0 and not as a refusal, which lets read_number accept an empty line.
    EXPECT_EQ(whole_number_value(""), 0.0F);
    EXPECT_EQ(whole_number_value("  "), 0.0F);
    EXPECT_EQ(whole_number_value("12"), 12.0F);
    EXPECT_EQ(whole_number_value("&H10"), 16.0F);
    EXPECT_EQ(whole_number_value("-2.5e1"), -25.0F);
    for (const char* refused : {"*", "-", "12abc", "abc", ".", "1 2", "e5"}) {
        EXPECT_FALSE(whole_number_value(refused).has_value()) << refused;
    }
}

TEST(RepeatChar, MakesRowsOfOneCharacter)
{
    EXPECT_EQ(repeat_char(40, ' '), std::string(40, ' '));
    EXPECT_EQ(repeat_char(3, 'x'), "xxx");
    EXPECT_EQ(repeat_char(0, ' '), "");
    // A negative count must give an empty text; turned into an unsigned size it would be huge.
    EXPECT_EQ(repeat_char(-2, ' '), "");
}

}  // namespace
}  // namespace pelixar

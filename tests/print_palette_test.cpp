// The worksheet colours: white paper, black text, and cyan and magenta inks
// that read well on the paper and apart from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "screen/print_palette.hpp"

namespace pelixar {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(const Rgb& colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour[0]) + 0.7152 * linear(colour[1]) + 0.0722 * linear(colour[2]);
}

double contrast(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PrintingPalette, IsWhitePaperWithBlackTextAndTwoInksThatReadOnIt)
{
    const auto palette = printing_palette();
    const Rgb paper = palette[0];
    const Rgb cyan_ink = palette[1];
    const Rgb magenta_ink = palette[2];
    EXPECT_EQ(paper, white);
    EXPECT_EQ(palette[3], (Rgb{0, 0, 0}));
    // 3:1 is what WCAG asks of lines and shapes against what lies next to them.
    EXPECT_GE(contrast(cyan_ink, paper), 3.0);
    EXPECT_GE(contrast(magenta_ink, paper), 3.0);
    // The inks keep the hues of the screen's cyan (green and blue over red)
    // and magenta (red and blue over green) ...
    EXPECT_LT(cyan_ink[0], cyan_ink[1]);
    EXPECT_LT(cyan_ink[0], cyan_ink[2]);
    EXPECT_LT(magenta_ink[1], magenta_ink[0]);
    EXPECT_LT(magenta_ink[1], magenta_ink[2]);
    // ... and stay far apart: their red and their green differ by a third of
    // the range or more.
    EXPECT_GE(std::abs(cyan_ink[0] - magenta_ink[0]), 85);
    EXPECT_GE(std::abs(cyan_ink[1] - magenta_ink[1]), 85);
}

}  // namespace
}  // namespace pelixar

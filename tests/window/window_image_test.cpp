#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frontend/argb_image.hpp"
#include "frontend/view_layout.hpp"
#include "screen/palette.hpp"
#include "screen/surface.hpp"

namespace pelixar {
namespace {

std::uint32_t argb_of(Rgb c)
{
    return 0xFF000000U | std::uint32_t{c[0]} << 16U | std::uint32_t{c[1]} << 8U | c[2];
}

std::size_t index(int x, int y)
{
    return static_cast<std::size_t>(y) * surface_width + static_cast<std::size_t>(x);
}

std::vector<std::uint32_t> image_of(const Surface& screen)
{
    std::vector<std::uint32_t> image(argb_image_pixels);
    to_argb(screen, image.data());
    return image;
}

Surface drawn_surface(int background)
{
    Surface screen;
    screen.set_screen_mode();
    screen.set_background_colour(background);
    screen.fill_box(10, 10, 60, 40, 1);
    screen.draw_line(0, 199, 319, 0, 2);
    screen.move_cursor(12, 5);
    screen.print_text("Angolo di 90\xF8", Ending::stay);
    return screen;
}

TEST(ArgbImage, EveryPixelIsItsColourNumberThroughThePalette)
{
    for (const int background : {0, 1, 14}) {
        const Surface screen = drawn_surface(background);
        const auto palette = surface_palette(background);
        const auto image = image_of(screen);
        for (int y = 0; y < surface_height; ++y) {
            for (int x = 0; x < surface_width; ++x) {
                const std::uint32_t expected = argb_of(palette[screen.pixel(x, y)]);
                ASSERT_EQ(image[index(x, y)], expected)
                    << "pixel " << x << "," << y << " on background " << background;
            }
        }
    }
}

TEST(ArgbImage, BackgroundOneIsTheDarkBlueOfTheTitleScreen)
{
    const auto image = image_of(drawn_surface(1));
    EXPECT_EQ(image[0], 0xFF0000AAU);
    EXPECT_EQ(image[index(20, 20)], 0xFF55FFFFU);
}

TEST(TypingCursor, SitsOnTheCursorCell)
{
    Surface screen;
    screen.place_cursor({16, 24});
    EXPECT_EQ(typing_cursor_cell(screen), (TextCursor{16, 24}));
}

TEST(TypingCursor, GoesToTheNextRowWhenAWrapIsPending)
{
    Surface screen;
    screen.place_cursor({7, 40});
    screen.put_char('x');
    ASSERT_TRUE(screen.wrap_pending());
    EXPECT_EQ(typing_cursor_cell(screen), (TextCursor{8, 1}));
}

TEST(TypingCursor, StaysOnTheLastRowWhenAWrapIsPendingThere)
{
    Surface screen;
    screen.place_cursor({25, 40});
    screen.put_char('x');
    ASSERT_TRUE(screen.wrap_pending());
    EXPECT_EQ(typing_cursor_cell(screen), (TextCursor{25, 40}));
}

TEST(TypingCursor, PaintsOnlyTheTwoBottomRowsOfItsCell)
{
    const Surface screen = drawn_surface(1);
    auto image = image_of(screen);
    const auto before = image;
    draw_typing_cursor(image.data(), {3, 2});
    for (int y = 0; y < surface_height; ++y) {
        for (int x = 0; x < surface_width; ++x) {
            const auto at = index(x, y);
            const bool in_bar = x >= 8 && x < 16 && (y == 22 || y == 23);
            ASSERT_EQ(image[at], in_bar ? 0xFFFFFFFFU : before[at]) << "pixel " << x << "," << y;
        }
    }
}

TEST(TypingCursor, PaintsNothingOutsideTheGrid)
{
    auto image = image_of(drawn_surface(1));
    const auto before = image;
    draw_typing_cursor(image.data(), {26, 1});
    draw_typing_cursor(image.data(), {1, 41});
    draw_typing_cursor(image.data(), {0, 0});
    EXPECT_EQ(image, before);
}

TEST(ShownRect, FillsAFourByThreeOutput)
{
    EXPECT_EQ(shown_rect(1280, 960), (ShownRect{0, 0, 1280, 960}));
    EXPECT_EQ(shown_rect(320, 240), (ShownRect{0, 0, 320, 240}));
}

TEST(ShownRect, StandsCentredBetweenBarsOnAWideOutput)
{
    EXPECT_EQ(shown_rect(1920, 1080), (ShownRect{240, 0, 1440, 1080}));
    EXPECT_EQ(shown_rect(1000, 600), (ShownRect{100, 0, 800, 600}));
}

TEST(ShownRect, StandsCentredBetweenBandsOnATallOutput)
{
    EXPECT_EQ(shown_rect(800, 800), (ShownRect{0, 100, 800, 600}));
    EXPECT_EQ(shown_rect(1280, 1024), (ShownRect{0, 32, 1280, 960}));
}

::testing::AssertionResult fits_in_proportion(int width, int height)
{
    const ShownRect rect = shown_rect(width, height);
    const bool fits =
        rect.width <= width && rect.height <= height && (rect.width == width || rect.height == height);
    // Within about one output pixel of 4:3, and centred to the pixel.
    const bool four_by_three = std::abs(rect.width * 3 - rect.height * 4) <= 4;
    const bool centred =
        std::abs(2 * rect.x + rect.width - width) <= 1 && std::abs(2 * rect.y + rect.height - height) <= 1;
    if (fits && four_by_three && centred) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << width << "x" << height << " gives " << rect.width << "x"
                                         << rect.height << "+" << rect.x << "+" << rect.y;
}

TEST(ShownRect, KeepsTheProportionsOnOddSizes)
{
    for (int width = 1; width <= 700; width += 7) {
        for (int height = 1; height <= 700; height += 11) {
            ASSERT_TRUE(fits_in_proportion(width, height));
        }
    }
}

TEST(ShownRect, IsEmptyForAnEmptyOutput)
{
    EXPECT_EQ(shown_rect(0, 600), ShownRect{});
    EXPECT_EQ(shown_rect(800, -1), ShownRect{});
}

}  // namespace
}  // namespace pelixar

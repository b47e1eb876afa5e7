/*
 * Checks the path from a drawn surface to the pixels of an output: palette conversion to ARGB, the
 * typing cursor painted over that image, the 4:3 rectangle it is shown in, the scaling between the
 * two, and the search for the box that changed. Most tests start from one fixed drawing, convert
 * it and compare pixels with a rule worked out in the test itself. The scaling tests pin down
 * source_pixel first, and the output_box and paint_output tests then use it as their reference, so
 * a fault there shows up in several tests at once. The last tests cover notices, from line
 * breaking to placing and painting. The tests share no state, and their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/palette.hpp"
#include "screen/surface.hpp"
#include "view/argb_image.hpp"
#include "view/key_panel.hpp"
#include "view/notice_image.hpp"
#include "view/panel_image.hpp"
#include "view/view_layout.hpp"

namespace pelixar {
namespace {

// Opaque alpha goes in the top byte, then c[0], c[1] and c[2] downwards, so the colour {0, 0,
// 0xAA} becomes 0xFF0000AA.
std::uint32_t argb_of(Rgb c)
{
    return 0xFF000000U | std::uint32_t{c[0]} << 16U | std::uint32_t{c[1]} << 8U | c[2];
}

// Images are stored row by row without padding: pixel (20, 20) of the 320 wide surface is at 20 *
// 320 + 20 = 6420.
std::size_t index(int x, int y)
{
    return static_cast<std::size_t>(y) * surface_width + static_cast<std::size_t>(x);
}

std::vector<std::uint32_t> image_of(const Surface& screen)
{
    // to_argb gets a bare pointer and cannot grow the vector, so the full size has to be there
    // before the call.
    std::vector<std::uint32_t> image(argb_image_pixels);
    to_argb(screen, image.data());
    return image;
}

// The box, the slanted line and the text put several colour numbers into one picture, and the
// tests rely on where they lie. A change here must keep (0, 0) in the background and (20, 20)
// inside the box, and must leave the cursor cell used by the blink test free of white.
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
        // This buffer is sized by pixel_count and the other by argb_image_pixels. Comparing the
        // vectors compares their sizes too, so the two constants must agree.
        std::vector<std::uint32_t> portable(pixel_count);
        to_argb_portable(screen, portable.data());
        EXPECT_EQ(portable, image) << "both conversions give the same image";
        for (int y = 0; y < surface_height; ++y) {
            for (int x = 0; x < surface_width; ++x) {
                const std::uint32_t expected = argb_of(palette[screen.pixel(x, y)]);
                // ASSERT leaves the test at the first wrong pixel; EXPECT could report up to 64000
                // of them for each background.
                ASSERT_EQ(image[index(x, y)], expected)
                    << "pixel " << x << "," << y << " on background " << background;
            }
        }
    }
}

TEST(ArgbImage, BackgroundOneIsTheDarkBlueOfTheTitleScreen)
{
    const auto image = image_of(drawn_surface(1));
    // The corner is clear of the line, which runs from the bottom left to the top right, so it
    // shows colour 0, the background.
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
    // A character in column 40 leaves the cursor there with the wrap still to come. Without that
    // state the next check would not exercise the move to row 8, column 1.
    ASSERT_TRUE(screen.wrap_pending());
    EXPECT_EQ(typing_cursor_cell(screen), (TextCursor{8, 1}));
}

TEST(TypingCursor, StaysOnTheLastRowWhenAWrapIsPendingThere)
{
    Surface screen;
    screen.place_cursor({25, 40});
    screen.put_char('x');
    ASSERT_TRUE(screen.wrap_pending());
    // There is no row 26 to move to, so the cell stays where it is in spite of the pending wrap.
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
            // Cells are 8 by 8 pixels and counted from 1, row first. Row 3, column 2 therefore
            // covers x 8 to 15 and y 16 to 23, and the bar is its last two rows, 22 and 23.
            const bool in_bar = x >= 8 && x < 16 && (y == 22 || y == 23);
            ASSERT_EQ(image[at], in_bar ? 0xFFFFFFFFU : before[at]) << "pixel " << x << "," << y;
        }
    }
}

TEST(TypingCursor, PaintsNothingOutsideTheGrid)
{
    auto image = image_of(drawn_surface(1));
    const auto before = image;
    // Each cell lies one step outside the 25 rows by 40 columns: below, to the right, and before
    // the first row and column.
    draw_typing_cursor(image.data(), {26, 1});
    draw_typing_cursor(image.data(), {1, 41});
    draw_typing_cursor(image.data(), {0, 0});
    EXPECT_EQ(image, before);
}

// The 320 by 200 surface is shown at 4:3, so its pixels are not square: at 1280 by 960 a pixel is
// 4 wide and 4.8 high.
TEST(ShownRect, FillsAFourByThreeOutput)
{
    EXPECT_EQ(shown_rect(1280, 960), (ShownRect{0, 0, 1280, 960}));
    EXPECT_EQ(shown_rect(320, 240), (ShownRect{0, 0, 320, 240}));
}

TEST(ShownRect, StandsCentredBetweenBarsOnAWideOutput)
{
    // The height sets the size: 1080 * 4 / 3 = 1440 columns, and the 480 left over make two bars
    // of 240.
    EXPECT_EQ(shown_rect(1920, 1080), (ShownRect{240, 0, 1440, 1080}));
    EXPECT_EQ(shown_rect(1000, 600), (ShownRect{100, 0, 800, 600}));
}

TEST(ShownRect, StandsCentredBetweenBandsOnATallOutput)
{
    // Here the width sets the size: 800 * 3 / 4 = 600 rows, and the 200 left over make two bands
    // of 100.
    EXPECT_EQ(shown_rect(800, 800), (ShownRect{0, 100, 800, 600}));
    EXPECT_EQ(shown_rect(1280, 1024), (ShownRect{0, 32, 1280, 960}));
}

::testing::AssertionResult fits_in_proportion(int width, int height)
{
    const ShownRect rect = shown_rect(width, height);
    // Touching at least one side of the output makes the rectangle the largest that fits, not just
    // one that does.
    const bool fits =
        rect.width <= width && rect.height <= height && (rect.width == width || rect.height == height);
    // Within about one output pixel of 4:3, and centred to the pixel.
    const bool four_by_three = std::abs(rect.width * 3 - rect.height * 4) <= 4;
    // Each sum is the margin before the rectangle minus the margin after it. An odd remainder
    // cannot be halved, so 3 spare pixels may stand as 1 and 2.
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
    // A side of zero or less gives the zero rectangle, never a negative size.
    EXPECT_EQ(shown_rect(0, 600), ShownRect{});
    EXPECT_EQ(shown_rect(800, -1), ShownRect{});
}

// Shown sizes along one axis: exact multiples, the 1.2 stretch of 200 rows,
// and odd sizes that no whole scale fits.
constexpr int shown_sizes[] = {240, 320, 333, 600, 720, 800, 960, 1000, 1079, 1080, 1280, 1440, 2161};

TEST(SourcePixel, EverySurfacePixelCoversARunOfWholeOutputPixels)
{
    for (const int source : {surface_width, surface_height}) {
        for (const int shown : shown_sizes) {
            // With fewer output pixels than surface pixels some would get no run at all, so 240 is
            // tried for the 200 rows but not for the 320 columns.
            if (shown < source) {
                continue;
            }
            std::vector<int> run(static_cast<std::size_t>(source));
            int previous = 0;
            for (int offset = 0; offset < shown; ++offset) {
                const int pixel = source_pixel(offset, shown, source);
                // Steps of 0 or 1 from pixel 0 mean that none is skipped or shown again later.
                // Together with the checks of both ends below, this proves that the whole axis is
                // covered.
                ASSERT_TRUE(pixel == previous || pixel == previous + 1)
                    << "output pixel " << offset << " of " << shown << " shows " << pixel << " after "
                    << previous;
                ++run[static_cast<std::size_t>(pixel)];
                previous = pixel;
            }
            EXPECT_EQ(source_pixel(0, shown, source), 0);
            EXPECT_EQ(source_pixel(shown - 1, shown, source), source - 1);
            // Each run is the whole scale or one more, so no pixel is squeezed.
            const auto [shortest, longest] = std::minmax_element(run.begin(), run.end());
            // For 240 output pixels over 200 rows the whole scale is 1: 160 rows get one pixel and
            // 40 get two, which makes 240.
            EXPECT_EQ(*shortest, shown / source) << shown << " output pixels for " << source;
            EXPECT_LE(*longest - *shortest, 1) << shown << " output pixels for " << source;
        }
    }
}

TEST(SourcePixel, TheCentreOfASurfacePixelsAreaShowsThatPixel)
{
    for (const int source : {surface_width, surface_height}) {
        for (const int shown : shown_sizes) {
            for (int pixel = 0; pixel < source && shown >= source; ++pixel) {
                // This is (pixel + 1/2) * shown / source in whole numbers. Row 0 at 960 output
                // rows gives 960 / 400 = 2, the middle of its 4.8 rows.
                const int centre = (2 * pixel + 1) * shown / (2 * source);
                ASSERT_EQ(source_pixel(centre, shown, source), pixel) << shown << " output pixels";
            }
        }
    }
}

TEST(OutputBox, HoldsExactlyTheOutputPixelsThatShowTheBox)
{
    const SurfaceBox boxes[] = {
        {0, 0, 320, 200}, {8, 22, 8, 2}, {312, 192, 8, 8}, {0, 0, 1, 1}, {137, 61, 40, 77}};
    // The three rectangles give a whole scale across, a scale of 2.5 across with 3 down, and a
    // size that no whole scale fits. Two of them do not start at the output's corner, so a
    // forgotten offset shows.
    for (const ShownRect rect : {shown_rect(1280, 960), shown_rect(1000, 600), shown_rect(1079, 1201)}) {
        for (const SurfaceBox box : boxes) {
            const ShownRect out = output_box(rect, box);
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const int pixel = source_pixel(x - rect.x, rect.width, surface_width);
                const bool in_box = pixel >= box.x && pixel < box.x + box.width;
                // Columns and rows are scaled independently, so checking each axis alone is
                // enough. In the 1280 by 960 output the box at x 8, 8 wide, must cover columns 32
                // to 63.
                ASSERT_EQ(x >= out.x && x < out.x + out.width, in_box) << "output column " << x;
            }
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                const int pixel = source_pixel(y - rect.y, rect.height, surface_height);
                const bool in_box = pixel >= box.y && pixel < box.y + box.height;
                ASSERT_EQ(y >= out.y && y < out.y + out.height, in_box) << "output row " << y;
            }
        }
    }
}

TEST(OutputBox, OfTheWholeSurfaceIsTheShownRectangle)
{
    const ShownRect rect = shown_rect(1000, 600);
    EXPECT_EQ(output_box(rect, {0, 0, surface_width, surface_height}), rect);
}

TEST(ChangedBox, IsNothingForTheSameImage)
{
    const auto image = image_of(drawn_surface(1));
    // No change is nullopt rather than a box of zero size.
    EXPECT_EQ(changed_box(image.data(), image.data()), std::nullopt);
}

TEST(ChangedBox, BoundsEveryChangedPixel)
{
    const auto before = image_of(drawn_surface(1));
    auto after = before;
    // Flipping the lowest bit changes the pixel whatever its colour was.
    after[index(17, 3)] ^= 1U;
    EXPECT_EQ(changed_box(before.data(), after.data()), (SurfaceBox{17, 3, 1, 1}));
    after[index(2, 150)] ^= 1U;
    after[index(319, 199)] ^= 1U;
    // The box spans x 2 to 319 and y 3 to 199, both ends included, hence 318 by 197.
    EXPECT_EQ(changed_box(before.data(), after.data()), (SurfaceBox{2, 3, 318, 197}));
}

TEST(ChangedBox, OfABlinkIsTheCursorBar)
{
    const auto unlit = image_of(drawn_surface(1));
    auto lit = unlit;
    draw_typing_cursor(lit.data(), {16, 23});
    // Column 23 starts at 22 * 8 = 176 and row 16 at 15 * 8 = 120; the bar is 6 rows further down,
    // at 126.
    EXPECT_EQ(changed_box(unlit.data(), lit.data()), (SurfaceBox{176, 126, 8, 2}));
}

std::vector<std::uint32_t> painted(const std::vector<std::uint32_t>& image, int background, ShownRect rect,
                                   ShownRect box)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width) *
                                   static_cast<std::size_t>(box.height));
    paint_output(image.data(), background, rect, box, out.data());
    return out;
}

TEST(PaintOutput, ShowsEachImagePixelInTheRectangleAndTheBackgroundAround)
{
    const Surface screen = drawn_surface(14);
    const auto image = image_of(screen);
    const std::uint32_t border = argb_of(surface_palette(14)[0]);
    for (const auto& [width, height] : {std::pair{1000, 600}, std::pair{800, 800}, std::pair{1280, 960}}) {
        const ShownRect rect = shown_rect(width, height);
        const auto out = painted(image, 14, rect, {0, 0, width, height});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside =
                    x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
                // source_pixel takes offsets from the rectangle's edge, so output column 100 of
                // the 1000 by 600 case is offset 0. The choice also keeps points in the bars from
                // being turned into image indexes.
                const std::uint32_t expected =
                    inside ? image[index(source_pixel(x - rect.x, rect.width, surface_width),
                                         source_pixel(y - rect.y, rect.height, surface_height))]
                           : border;
                ASSERT_EQ(out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)],
                          expected)
                    << "output pixel " << x << "," << y << " of " << width << "x" << height;
            }
        }
    }
}

TEST(PaintOutput, APaintedBoxIsThatPartOfTheWholePicture)
{
    const auto image = image_of(drawn_surface(1));
    const int width = 1000;
    const ShownRect rect = shown_rect(width, 600);
    const auto whole = painted(image, 1, rect, {0, 0, width, 600});
    // Apart from the scaled cursor bar, the boxes cross the left bar's edge, reach from one bar
    // over the picture into the other, and lie wholly in the right bar as a single column.
    const ShownRect boxes[] = {
        output_box(rect, {176, 126, 8, 2}), {0, 0, 150, 40}, {80, 590, 900, 10}, {999, 0, 1, 600}};
    for (const ShownRect box : boxes) {
        const auto part = painted(image, 1, rect, box);
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                // The part is indexed by its own width and the whole by the output's, after adding
                // the box's corner. Scaling that started from the box instead of the rectangle
                // would differ here.
                ASSERT_EQ(part[static_cast<std::size_t>(y * box.width + x)],
                          whole[static_cast<std::size_t>((box.y + y) * width + box.x + x)])
                    << "pixel " << x << "," << y << " of the box at " << box.x << "," << box.y;
            }
        }
    }
}

TEST(Notice, BreaksItsTextAtBlanksAndLineFeeds)
{
    // The width of 20 takes the 19 characters of the first line but not the next word. The empty
    // line between the two line feeds is kept.
    EXPECT_EQ(
        notice_lines("La voce resta muta: nessun dispositivo audio.\n\nUn tasto", 20),
        (std::vector<std::string>{"La voce resta muta:", "nessun dispositivo", "audio.", "", "Un tasto"}));
    // The width counts characters, not bytes: the first word has 6 characters but 7 bytes in
    // UTF-8.
    EXPECT_EQ(notice_lines("perché è così", 6), (std::vector<std::string>{"perché", "è così"}));
}

// Over a whiteboard's picture the notice reads from a desk (glyphs of 24
// pixels), black on white in the picture's middle, and paints nothing around it.
TEST(Notice, StandsLargeInTheMiddleOfThePictureAndPaintsOnlyItsBox)
{
    const ShownRect picture{0, 0, 1280, 960};
    const PlacedNotice notice =
        place_notice(picture, "La voce resta muta: nessun dispositivo audio.\nPelixar va.");
    EXPECT_EQ(notice.scale, 3);
    // The text has a single line feed, so three lines mean that the first sentence was wrapped as
    // well.
    EXPECT_EQ(notice.lines.size(), 3U);
    const ShownRect r = notice.rect;
    EXPECT_EQ(r.x * 2 + r.width, picture.width);
    EXPECT_EQ(r.y * 2 + r.height, picture.height);
    // An opaque colour that is neither black nor white, so an untouched pixel can be told from
    // paper and from ink.
    constexpr std::uint32_t under = 0xFF123456;
    std::vector<std::uint32_t> out(std::size_t{1280} * 960U, under);
    paint_notice(notice, picture, out.data());
    long white = 0;
    long black = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t pixel =
                out[static_cast<std::size_t>(y) * 1280U + static_cast<std::size_t>(x)];
            const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            // This tests both directions: a pixel changed outside the box fails, and so does one
            // left unpainted inside it.
            ASSERT_EQ(pixel == under, !inside) << x << "," << y;
            white += pixel == 0xFFFFFFFF ? 1 : 0;
            black += pixel == 0xFF000000 ? 1 : 0;
        }
    }
    // Black letters on white paper leave more white than black; swapped colours would turn this
    // round.
    EXPECT_GT(white, black);
    EXPECT_GT(black, 0);
}

}  // namespace
}  // namespace pelixar

/*
 * Turns a surface's colour numbers into 32-bit pixels, marks the typing cursor on them, finds what
 * differs between two such images and paints the enlarged picture for one box of the output.
 * Conversion looks up the surface's four palette colours, then goes through AVX2 where the
 * processor has it and through a table of four-pixel runs elsewhere; both must give the same
 * pixels. The cursor is drawn on the converted image, so it has to come after the conversion,
 * which overwrites every pixel. Nothing is kept between calls: the callers own all the image
 * buffers.
 */
#include "view/argb_image.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "screen/palette.hpp"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace pelixar {

namespace {

using Colours = std::array<std::uint32_t, 4>;

// Four pixels at a time through a table of every run of four colour numbers:
// each step is one load of the pixels, one multiply and one 16-byte copy.
void to_argb_by_quads(const Colour* in, std::uint32_t* out, const Colours& colours)
{
    std::array<std::array<std::uint32_t, 4>, 256> quads{};
    for (std::size_t index = 0; index < quads.size(); ++index) {
        for (std::size_t k = 0; k < 4; ++k) {
            // Entry bits 2k and 2k+1 hold the number in byte k of the loaded word, counted from
            // the lowest. That byte is pixel k on a little-endian machine but pixel 3 - k on a
            // big-endian one.
            const std::size_t place = std::endian::native == std::endian::little ? k : 3 - k;
            quads[index][place] = colours[(index >> (2 * k)) & 3U];
        }
    }
    // The loop has no tail for leftover pixels, so the count must divide evenly.
    static_assert(pixel_count % 4 == 0);
    for (std::size_t i = 0; i < pixel_count; i += 4) {
        std::uint32_t four = 0;
        std::memcpy(&four, in + i, sizeof four);
        // The mask keeps stray values inside 0..3; the multiply gathers the four
        // two-bit numbers of the word into its top byte.
        four &= 0x03030303U;
        // The factor has bits 6, 12, 18 and 24 set, which move bytes 3, 2, 1 and 0 to bits 30, 28,
        // 26 and 24; the other products fall on separate bits and cause no carry. On
        // little-endian, pixels 1, 2, 3, 0 load as 0x00030201 and give 1 + 8 + 48 = 57, whose
        // entry holds colours 1, 2, 3, 0.
        const auto index = static_cast<std::size_t>((std::uint64_t{four} * 0x01041040U >> 24U) & 0xFFU);
        std::memcpy(out + i, quads[index].data(), sizeof quads[index]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

// 32 pixels at a time: each byte of the four colours is looked up for all of
// them at once with a byte shuffle, and the four byte planes are interleaved
// into 32 pixels of blue, green, red and alpha.
__attribute__((target("avx2"))) void to_argb_avx2(const Colour* in, std::uint32_t* out,
                                                  const Colours& colours)
{
    // One table of 32 bytes a plane: byte k of each 16-byte half is that
    // plane's byte of colour k.
    std::array<std::array<std::uint8_t, 32>, 4> planes{};
    for (std::size_t plane = 0; plane < 4; ++plane) {
        for (std::size_t k = 0; k < 4; ++k) {
            const auto byte = static_cast<std::uint8_t>((colours[k] >> (8 * plane)) & 0xFFU);
            planes[plane][k] = byte;
            // The AVX2 byte shuffle looks up within each 128-bit half separately, so the upper
            // half needs its own copy of the table.
            planes[plane][16 + k] = byte;
        }
    }
    const __m256i blue = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[0].data()));
    const __m256i green = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[1].data()));
    const __m256i red = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[2].data()));
    const __m256i alpha = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(planes[3].data()));
    // Masking to 0..3 matches the table path for stray values; unmasked, the shuffle would give
    // zero for a byte with its top bit set.
    const __m256i low_bits = _mm256_set1_epi8(3);
    static_assert(pixel_count % 32 == 0);
    for (std::size_t i = 0; i < pixel_count; i += 32) {
        const __m256i p =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), low_bits);
        const __m256i b = _mm256_shuffle_epi8(blue, p);
        const __m256i g = _mm256_shuffle_epi8(green, p);
        const __m256i r = _mm256_shuffle_epi8(red, p);
        const __m256i a = _mm256_shuffle_epi8(alpha, p);
        // Pairing blue with green and red with alpha, then joining the pairs as 16-bit units, lays
        // the bytes out as B, G, R, A, which a little-endian load reads as ARGB.
        const __m256i bg_low = _mm256_unpacklo_epi8(b, g);
        const __m256i bg_high = _mm256_unpackhi_epi8(b, g);
        const __m256i ra_low = _mm256_unpacklo_epi8(r, a);
        const __m256i ra_high = _mm256_unpackhi_epi8(r, a);
        // Within each 128-bit lane: pixels 0-3, 4-7, 8-11 and 12-15 of the lane.
        const __m256i q0 = _mm256_unpacklo_epi16(bg_low, ra_low);
        const __m256i q1 = _mm256_unpackhi_epi16(bg_low, ra_low);
        const __m256i q2 = _mm256_unpacklo_epi16(bg_high, ra_high);
        const __m256i q3 = _mm256_unpackhi_epi16(bg_high, ra_high);
        auto* o = reinterpret_cast<__m256i*>(out + i);
        // The unpacks work per lane, so q0 holds pixels 0-3 and 16-19, and q1 holds 4-7 and 20-23.
        // Selector 0x20 joins the two low lanes (pixels 0-7) and 0x31 the two high ones (16-23),
        // which restores the order in memory.
        _mm256_storeu_si256(o + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
        _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
        _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
    }
}

#endif

}  // namespace

void to_argb(const Surface& screen, std::uint32_t* out)
{
    const std::array<Rgb, 4> palette = surface_palette(screen.background_colour());
    const Colours colours = {argb(palette[0]), argb(palette[1]), argb(palette[2]), argb(palette[3])};
    const Colour* in = screen.pixels().data();
#if defined(__x86_64__) && defined(__GNUC__)
    // Checked at run time because only to_argb_avx2 is built for AVX2; calling it on a processor
    // without it would be an illegal instruction.
    if (__builtin_cpu_supports("avx2")) {
        to_argb_avx2(in, out, colours);
        return;
    }
#endif
    to_argb_by_quads(in, out, colours);
}

void to_argb_portable(const Surface& screen, std::uint32_t* out)
{
    const std::array<Rgb, 4> palette = surface_palette(screen.background_colour());
    to_argb_by_quads(screen.pixels().data(), out,
                     {argb(palette[0]), argb(palette[1]), argb(palette[2]), argb(palette[3])});
}

TextCursor typing_cursor_cell(const Surface& screen)
{
    const TextCursor cursor = screen.cursor();
    // On the last row, row + 1 would lie outside the grid and typing_cursor_bar would give no bar.
    if (!screen.wrap_pending() || cursor.row == text_rows) {
        return cursor;
    }
    return {cursor.row + 1, 1};
}

std::optional<SurfaceBox> typing_cursor_bar(TextCursor cell)
{
    if (cell.row < 1 || cell.row > text_rows || cell.column < 1 || cell.column > text_columns) {
        return std::nullopt;
    }
    constexpr int bar_height = 2;
    // Cells count from 1 and pixels from 0, so row * cell_size is the first pixel row below the
    // cell, and two rows less is where the bar begins.
    return SurfaceBox{(cell.column - 1) * cell_size, cell.row * cell_size - bar_height, cell_size,
                      bar_height};
}

void draw_typing_cursor(std::uint32_t* image, TextCursor cell)
{
    const std::optional<SurfaceBox> bar = typing_cursor_bar(cell);
    if (!bar) {
        return;
    }
    const std::uint32_t colour = argb(typing_cursor_colour);
    for (int y = bar->y; y < bar->y + bar->height; ++y) {
        std::uint32_t* row = image + static_cast<std::ptrdiff_t>(y) * surface_width + bar->x;
        for (int x = 0; x < bar->width; ++x) {
            row[x] = colour;
        }
    }
}

std::optional<SurfaceBox> changed_box(const std::uint32_t* before, const std::uint32_t* after)
{
    // Each edge starts beyond the opposite side, so the first differing pixel sets all four.
    int left = surface_width;
    int right = -1;
    int top = surface_height;
    int bottom = -1;
    for (int y = 0; y < surface_height; ++y) {
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * surface_width;
        for (int x = 0; x < surface_width; ++x) {
            if (before[row + x] != after[row + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                // Rows are visited downwards, so the latest one is already the lowest.
                bottom = y;
            }
        }
    }
    if (bottom < 0) {
        return std::nullopt;
    }
    // Both edges are inclusive, hence the + 1: differences at (10, 5) and (12, 7) give a box at
    // 10, 5 of 3 by 3.
    return SurfaceBox{left, top, right - left + 1, bottom - top + 1};
}

void paint_output(const std::uint32_t* image, int background, ShownRect rect, ShownRect box,
                  std::uint32_t* out)
{
    // This must come before the vector is sized, as a negative width would convert to a huge
    // count.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    const std::uint32_t border = argb(surface_palette(background)[0]);
    // The image column each output column shows, or -1 for the border.
    std::vector<int> columns(static_cast<std::size_t>(box.width));
    // The mapping is the same for every row, so it is worked out once. With rect.x at 40 and box.x
    // at 30, the first ten columns get -1.
    for (int i = 0; i < box.width; ++i) {
        const int offset = box.x + i - rect.x;
        columns[static_cast<std::size_t>(i)] =
            offset >= 0 && offset < rect.width ? source_pixel(offset, rect.width, surface_width) : -1;
    }
    int painted_row = -1;  // the image row that the last output row shows
    for (int j = 0; j < box.height; ++j) {
        std::uint32_t* line = out + static_cast<std::ptrdiff_t>(j) * box.width;
        const int offset = box.y + j - rect.y;
        const int row =
            offset >= 0 && offset < rect.height ? source_pixel(offset, rect.height, surface_height) : -1;
        // Enlarging repeats image rows, so a repeated one is copied from the line above, border
        // rows included. The j > 0 test matters because painted_row starts at -1, the border's own
        // value: a box beginning in the border would otherwise copy from before out.
        if (j > 0 && row == painted_row) {
            std::copy_n(line - box.width, box.width, line);
            continue;
        }
        // A border row has row -1; the clamp keeps the pointer inside the image, though nothing is
        // read through it then.
        const std::uint32_t* source = image + static_cast<std::ptrdiff_t>(std::max(row, 0)) * surface_width;
        for (int i = 0; i < box.width; ++i) {
            const int column = columns[static_cast<std::size_t>(i)];
            line[i] = row < 0 || column < 0 ? border : source[column];
        }
        painted_row = row;
    }
}

}  // namespace pelixar

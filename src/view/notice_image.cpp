/*
 * Wraps a text, fits a box for it into a picture and paints that box. place_notice breaks the text
 * with notice_lines, then derives the scale and the centred rectangle from the widest line and the
 * number of lines. paint_notice draws from that stored result and measures nothing again. Widths
 * count decoded characters, not bytes, because label_glyphs makes one glyph for each.
 */
#include "view/notice_image.hpp"

#include <algorithm>
#include <cstddef>

#include "screen/cp437.hpp"
#include "view/panel_image.hpp"

namespace pelixar {

namespace {

constexpr int glyph_size = 8;
constexpr int notice_columns = 40;
constexpr std::uint32_t face = 0xFFFFFFFF;
constexpr std::uint32_t ink = 0xFF000000;

std::size_t characters(std::string_view utf8)
{
    std::size_t count = 0;
    while (!utf8.empty()) {
        utf8.remove_prefix(decode_utf8(utf8).length);
        ++count;
    }
    return count;
}

}  // namespace

std::vector<std::string> notice_lines(std::string_view utf8, int columns)
{
    std::vector<std::string> lines;
    const auto width = static_cast<std::size_t>(std::max(1, columns));
    while (true) {
        const std::size_t end = utf8.find('\n');
        std::string_view paragraph = utf8.substr(0, end);
        std::string line;
        while (!paragraph.empty()) {
            const std::size_t blank = paragraph.find(' ');
            const std::string_view word = paragraph.substr(0, blank);
            paragraph.remove_prefix(blank == std::string_view::npos ? paragraph.size() : blank + 1);
            if (word.empty()) {
                continue;
            }
            // The 1 is the blank that would join them: at a width of 10, "one two" takes 7, and 7
            // + 1 + 5 for "three" is 13, so "three" starts a new line.
            if (!line.empty() && characters(line) + 1 + characters(word) > width) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty()) {
                line += ' ';
            }
            line += word;
        }
        // Pushed even when empty, so an empty paragraph keeps its height and an empty text still
        // gives one line.
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        utf8.remove_prefix(end + 1);
    }
    return lines;
}

PlacedNotice place_notice(ShownRect picture, std::string_view utf8)
{
    PlacedNotice notice;
    notice.lines = notice_lines(utf8, notice_columns);
    std::size_t widest = 1;
    for (const std::string& line : notice.lines) {
        widest = std::max(widest, characters(line));
    }
    // The box: a margin of one glyph around the text, whose lines stand one
    // and a half glyphs apart, and a border of a quarter of a glyph.
    const auto across = static_cast<int>(widest) + 2;
    // Two lines make 9: 2 for each margin, 2 for each line and 1 between them.
    const auto halves_down = 3 * static_cast<int>(notice.lines.size()) + 3;  // in half glyphs
    // Ten characters in one line on a 640 x 480 picture: 576 / 96 = 6 across, 864 / 48 = 18 down,
    // so the scale is 6 and the box 576 x 144.
    notice.scale = std::max(1, std::min(picture.width * 9 / 10 / (across * glyph_size),
                                        picture.height * 9 / 10 * 2 / (halves_down * glyph_size)));
    const int width = across * glyph_size * notice.scale;
    const int height = halves_down * glyph_size * notice.scale / 2;
    notice.rect = {picture.x + (picture.width - width) / 2, picture.y + (picture.height - height) / 2, width,
                   height};
    return notice;
}

void paint_notice(const PlacedNotice& notice, ShownRect box, std::uint32_t* out)
{
    const ShownRect r = notice.rect;
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const int size = glyph_size * notice.scale;
    const int border = std::max(1, size / 4);
    fill_clipped(box, out, box, r, ink);
    fill_clipped(box, out, box, {r.x + border, r.y + border, r.width - 2 * border, r.height - 2 * border},
                 face);
    int top = r.y + size;
    for (const std::string& line : notice.lines) {
        paint_glyphs(box, out, r, label_glyphs(line), {r.x + size, top, notice.scale}, ink);
        // Must stay the spacing that halves_down counts, or the bottom margin no longer matches
        // the top one.
        top += size + size / 2;
    }
}

}  // namespace pelixar

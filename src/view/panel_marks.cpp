/*
 * Finds which keys need a ring and paints the rings into an ARGB image of the output pixels of
 * box. ringed_keys gathers key indices from the focus and the scanning highlight and turns them
 * into rectangles, which paint_rings outlines with four strips each.
 */
#include "view/panel_marks.hpp"

#include <algorithm>

namespace pelixar {

namespace {

void fill(ShownRect area, ShownRect box, std::uint32_t* out)
{
    const int left = std::max(area.x, box.x);
    const int right = std::min(area.x + area.width, box.x + box.width);
    const int top = std::max(area.y, box.y);
    const int bottom = std::min(area.y + area.height, box.y + box.height);
    for (int y = top; y < bottom; ++y) {
        // A key wholly left or right of box makes right - left negative, so the count is held at
        // 0.
        std::fill_n(out + static_cast<std::ptrdiff_t>(y - box.y) * box.width + (left - box.x),
                    std::max(right - left, 0), ring_colour);
    }
}

}  // namespace

std::vector<ShownRect> ringed_keys(const InputModel& input)
{
    std::vector<int> marked;
    if (const auto focused = input.focused()) {
        marked.push_back(*focused);
    }
    const ScanHighlight highlight = input.highlight();
    if (highlight.kind == ScanHighlight::Kind::key) {
        marked.push_back(highlight.key);
    } else if (highlight.kind == ScanHighlight::Kind::row) {
        const auto& row = input.rows().at(static_cast<std::size_t>(highlight.row));
        marked.insert(marked.end(), row.begin(), row.end());
    }
    std::vector<ShownRect> rects;
    // Going through the layout rather than marked gives a key that is both focused and highlighted
    // one ring.
    for (const PlacedKey& key : input.layout().keys) {
        if (std::find(marked.begin(), marked.end(), key.key) != marked.end()) {
            rects.push_back(key.rect);
        }
    }
    return rects;
}

int ring_width(ShownRect key)
{
    // A 60 x 45 key gets 45 / 10 = 4 pixels.
    return std::max(2, std::min(key.width, key.height) / 10);
}

void paint_rings(const std::vector<ShownRect>& keys, ShownRect box, std::uint32_t* out)
{
    for (const ShownRect& key : keys) {
        const int w = ring_width(key);
        // The strips overlap at the corners, which is harmless with one opaque colour.
        fill({key.x, key.y, key.width, w}, box, out);
        fill({key.x, key.y + key.height - w, key.width, w}, box, out);
        fill({key.x, key.y, w, key.height}, box, out);
        fill({key.x + key.width - w, key.y, w, key.height}, box, out);
    }
}

}  // namespace pelixar

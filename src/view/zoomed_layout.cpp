#include "view/zoomed_layout.hpp"

#include <algorithm>
#include <cmath>

namespace pelixar {

namespace {

int scaled(int value, double factor)
{
    return static_cast<int>(std::floor(value * factor));
}

// Moves a rectangle below the old picture down, or one beside it right, by
// as much as the picture's bottom or right edge moved.
void make_room(ShownRect& rect, ShownRect old_picture, ShownRect picture)
{
    if (rect.width == 0 || rect.height == 0) {
        return;
    }
    if (rect.y >= old_picture.y + old_picture.height) {
        rect.y += (picture.y + picture.height) - (old_picture.y + old_picture.height);
    } else if (rect.x >= old_picture.x + old_picture.width) {
        rect.x += (picture.x + picture.width) - (old_picture.x + old_picture.width);
    }
}

}  // namespace

ViewLayout lay_out_zoomed_view(int width, int height, PanelView view, int min_key, int gap, int narrow_key,
                               double zoom)
{
    ViewLayout layout = lay_out_view(width, height, view, min_key, gap, narrow_key);
    if (!(zoom > 1)) {
        return layout;
    }
    const ViewLayout unzoomed =
        lay_out_view(scaled(width, zoom), scaled(height, zoom), view, min_key, gap, narrow_key);
    // Scaled back, the picture's edges are rounded outwards, within the
    // viewport, so that it is never a device pixel smaller than unzoomed.
    const double back = 1 / zoom;
    const int x = scaled(unzoomed.picture.x, back);
    const int y = scaled(unzoomed.picture.y, back);
    const auto outwards = [back](int size) { return static_cast<int>(std::ceil(size * back)); };
    const ShownRect picture{x, y, std::min(outwards(unzoomed.picture.width), width - x),
                            std::min(outwards(unzoomed.picture.height), height - y)};
    if (picture.width <= layout.picture.width) {
        return layout;
    }
    const ShownRect old_picture = layout.picture;
    layout.picture = picture;
    make_room(layout.panel, old_picture, picture);
    for (PlacedKey& key : layout.keys) {
        make_room(key.rect, old_picture, picture);
    }
    return layout;
}

}  // namespace pelixar

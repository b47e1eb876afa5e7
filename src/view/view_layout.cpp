#include "view/view_layout.hpp"

#include <algorithm>

#include "screen/surface.hpp"

namespace pelixar {

namespace {

// Along one axis: the first output offset whose pixel shows surface pixel
// `first` or a later one; the inverse of source_pixel.
int first_offset(int first, int shown, int source)
{
    // source_pixel(d) >= first exactly when (2d + 1) * source >= 2 * shown * first.
    const long long excess = 2LL * shown * first - source;
    if (excess <= 0) {
        return 0;
    }
    return static_cast<int>((excess + 2LL * source - 1) / (2LL * source));
}

}  // namespace

ShownRect shown_rect(int output_width, int output_height)
{
    if (output_width <= 0 || output_height <= 0) {
        return {};
    }
    output_width = std::min(output_width, max_output_side);
    output_height = std::min(output_height, max_output_side);
    ShownRect rect;
    // Compared as products so that no rounding decides which side limits.
    if (output_width * 3 <= output_height * 4) {
        rect.width = output_width;
        rect.height = std::min(output_height, (output_width * 3 + 2) / 4);
    } else {
        rect.height = output_height;
        rect.width = std::min(output_width, (output_height * 4 + 1) / 3);
    }
    rect.x = (output_width - rect.width) / 2;
    rect.y = (output_height - rect.height) / 2;
    return rect;
}

int source_pixel(int offset, int shown, int source)
{
    return static_cast<int>((2LL * offset + 1) * source / (2LL * shown));
}

ShownRect output_box(ShownRect rect, SurfaceBox box)
{
    const int left = first_offset(box.x, rect.width, surface_width);
    const int right = first_offset(box.x + box.width, rect.width, surface_width);
    const int top = first_offset(box.y, rect.height, surface_height);
    const int bottom = first_offset(box.y + box.height, rect.height, surface_height);
    return {rect.x + left, rect.y + top, right - left, bottom - top};
}

}  // namespace pelixar

#include "frontend/view_layout.hpp"

#include <algorithm>

namespace pelixar {

ShownRect shown_rect(int output_width, int output_height)
{
    if (output_width <= 0 || output_height <= 0) {
        return {};
    }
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

}  // namespace pelixar

// Under the browser's zoom the picture keeps its size on the screen, and the
// grown keys stand below or beside it, overlapping nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "view/zoomed_layout.hpp"

namespace pelixar {
namespace {

bool overlap(ShownRect a, ShownRect b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(ZoomedLayout, ThePictureNeverShrinksOnTheScreenNorTheKeys)
{
    constexpr int key = 44;
    constexpr int gap = 4;
    constexpr int narrow = 34;
    // Sizes of the page at 100%, in CSS pixels: a laptop, a whiteboard, a tablet upright.
    const int sizes[][2] = {{1280, 720}, {1920, 1080}, {768, 1024}};
    for (const PanelView view : {PanelView::toggle_only, PanelView::shown}) {
        for (const auto& size : sizes) {
            const ViewLayout plain = lay_out_zoomed_view(size[0], size[1], view, key, gap, narrow, 1);
            EXPECT_EQ(plain.picture, lay_out_view(size[0], size[1], view, key, gap, narrow).picture)
                << "unzoomed, as ever";
            int smallest_key = plain.picture.height;
            for (const PlacedKey& placed : plain.keys) {
                smallest_key = std::min(smallest_key, placed.rect.height);
            }
            for (const int zoom : {2, 4}) {
                const ViewLayout zoomed =
                    lay_out_zoomed_view(size[0] / zoom, size[1] / zoom, view, key, gap, narrow, zoom);
                EXPECT_GE(zoomed.picture.width * zoom, plain.picture.width - zoom)
                    << size[0] << " at " << zoom;
                EXPECT_GE(zoomed.picture.height * zoom, plain.picture.height - zoom)
                    << size[0] << " at " << zoom;
                ASSERT_FALSE(zoomed.keys.empty());
                for (const PlacedKey& placed : zoomed.keys) {
                    EXPECT_FALSE(overlap(placed.rect, zoomed.picture)) << size[0] << " at " << zoom;
                    EXPECT_GE(placed.rect.height * zoom, smallest_key) << "the keys grow on the screen";
                }
            }
        }
    }
}

}  // namespace
}  // namespace pelixar

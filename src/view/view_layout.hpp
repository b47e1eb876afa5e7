// Where the window puts the surface: the largest rectangle of 4:3 proportions
// (so each surface pixel is 1.2 times taller than wide, as on the screens the
// tutor was drawn for) that fits the window's output, centred. The rest of the
// output shows the background colour. Inside the rectangle each output pixel
// shows the surface pixel under its centre, so every surface pixel covers a
// block of whole output pixels and the picture stays sharp.
#pragma once

#include <vector>

namespace pelixar {

// A rectangle of output pixels, [x, x + width) by [y, y + height).
struct ShownRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(ShownRect, ShownRect) = default;
};

// A box of surface pixels, [x, x + width) by [y, y + height).
struct SurfaceBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(SurfaceBox, SurfaceBox) = default;
};

// The largest side of an output the layouts take: a larger one counts as this
// large, so that no product of sizes overflows (no screen comes near it).
constexpr int max_output_side = 1 << 15;

// Output sizes are in output pixels (the window surface's own size), which
// differ from window coordinates on high-DPI screens. An empty output gives an
// empty rectangle.
ShownRect shown_rect(int output_width, int output_height);

// Along one axis: the surface pixel (0 to source - 1) that output pixel
// `offset` (0 to shown - 1, counted from the rectangle's edge) shows, when
// `source` surface pixels are shown on `shown` output pixels.
int source_pixel(int offset, int shown, int source);

// The output pixels of rect that show the surface pixels of box, so that a
// change to those surface pixels is shown by redrawing only them.
ShownRect output_box(ShownRect rect, SurfaceBox box);

// Which of the key panel's arrangements a layout uses (key_panel.hpp).
enum class ArrangementId { wide, narrow, toggle_only, scanning };

// How much of the panel an output shows: none of it (the window, until a touch
// or a click), only the key that shows it and the voice's (the page), all of
// it, or the keys one-switch scanning goes over, in scanning's arrangement.
enum class PanelView { hidden, toggle_only, shown, scanning };

struct PlacedKey {
    int key = 0;  // index in panel_keys()
    ShownRect rect;
};

struct ViewLayout {
    ShownRect picture;  // the 4:3 rectangle of the surface (view_layout)
    ShownRect panel;    // empty when hidden
    ArrangementId arrangement = ArrangementId::wide;
    // A key unit in output pixels across and down, the gap between keys included.
    int unit_width = 0;
    int unit_height = 0;
    std::vector<PlacedKey> keys;
};

}  // namespace pelixar

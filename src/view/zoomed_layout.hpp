// The view under a browser's zoom. Zooming in makes every CSS pixel larger on
// the screen, while the keys keep their least size in CSS pixels, so a plain
// layout of the smaller CSS viewport would give the grown keys room taken from
// the picture, which would then shrink on the screen. Here the picture keeps
// the size on the screen it has unzoomed, and the keys keep their zoomed size
// and stand below or beside it, where room is left; what no longer fits the
// viewport runs past it, and the page scrolls.
#pragma once

#include "view/key_panel.hpp"

namespace pelixar {

// lay_out_view for a viewport of width x height CSS pixels zoomed by `zoom`
// (the page's CSS pixel `zoom` times larger on the screen than unzoomed). At
// a zoom of 1 or less it is lay_out_view itself. Otherwise the picture is the
// larger of the zoomed layout's own and the unzoomed layout's (of width *
// zoom by height * zoom) scaled back; the keys and the panel of the zoomed
// layout that stood below the picture move down, and those beside it right,
// by as much as the picture grew, so that nothing overlaps it.
ViewLayout lay_out_zoomed_view(int width, int height, PanelView view, int min_key, int gap, int narrow_key,
                               double zoom);

}  // namespace pelixar

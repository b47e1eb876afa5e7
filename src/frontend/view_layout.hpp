// Where the window puts the surface: the largest rectangle of 4:3 proportions
// (so each surface pixel is 1.2 times taller than wide, as on the screens the
// tutor was drawn for) that fits the window's output, centred. The rest of the
// output shows the background colour.
#pragma once

namespace pelixar {

struct ShownRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(ShownRect, ShownRect) = default;
};

// Output sizes are in output pixels (SDL_GetRendererOutputSize), which differ
// from window coordinates on high-DPI screens. An empty output gives an empty
// rectangle.
ShownRect shown_rect(int output_width, int output_height);

}  // namespace pelixar

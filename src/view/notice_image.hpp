// A notice for the teacher that the window draws over its picture, never into
// the surface (what the pupil's lesson shows stays as it is): lines of text in
// the lesson's 8 x 8 font, enlarged by a whole factor so that they read from a
// teacher's desk, black on a white box with a black border, in the middle of
// the picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/view_layout.hpp"

namespace pelixar {

struct PlacedNotice {
    ShownRect rect;                  // the box, border included; empty for no notice
    int scale = 1;                   // the factor the glyphs are enlarged by
    std::vector<std::string> lines;  // UTF-8
};

// The text broken into lines of at most `columns` characters at its blanks
// (a longer word stands alone on its line), each "\n" beginning a new one.
std::vector<std::string> notice_lines(std::string_view utf8, int columns);

// The notice of text in the middle of picture: its lines as wide as 40
// characters at most, the glyphs enlarged as much as the picture allows with
// the box inside nine tenths of its width and height.
PlacedNotice place_notice(ShownRect picture, std::string_view utf8);

// Paints the notice over the output pixels of box, an image of box.width x
// box.height ARGB8888 pixels at out (as paint_output writes).
void paint_notice(const PlacedNotice& notice, ShownRect box, std::uint32_t* out);

}  // namespace pelixar

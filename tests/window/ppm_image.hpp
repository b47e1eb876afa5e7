// Binary PPM screenshots (as ImageMagick's import writes them) for the
// real-window tests that look at the window's pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/palette.hpp"

namespace pelixar::window_test {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    [[nodiscard]] Rgb at(int x, int y) const
    {
        const auto i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The whole file at path, or nullopt where it cannot be read.
std::optional<std::string> read_file(const char* path);

// A binary PPM of 8 or 16 bits a sample; 16-bit samples keep their high byte,
// which holds the whole colour for the 8-bit colours a screen shows.
std::optional<Image> read_ppm(const std::string& bytes);

}  // namespace pelixar::window_test

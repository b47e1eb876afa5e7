// panel_keys: prints where the window puts the picture and the keys of its
// key panel on an output, by the window's own layout, for the real-window
// tests that click on the keys.
//
//   panel_keys WIDTH HEIGHT DOTS_PER_INCH
//
// Prints "picture X Y WIDTH HEIGHT", then a line "NAME X Y WIDTH HEIGHT" for
// each key, by its accessible name. Exits 0, or 2 on bad arguments.

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

#include "frontend/key_panel.hpp"

namespace {

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

void print(std::string_view name, pelixar::ShownRect r)
{
    std::cout << name << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    const auto width = argc == 4 ? number(argv[1]) : std::nullopt;
    const auto height = argc == 4 ? number(argv[2]) : std::nullopt;
    const auto dpi = argc == 4 ? number(argv[3]) : std::nullopt;
    if (!width || !height || !dpi) {
        std::cerr << "usage: panel_keys WIDTH HEIGHT DOTS_PER_INCH\n";
        return 2;
    }
    const int min_key = pelixar::min_key_pixels(static_cast<float>(*dpi));
    const pelixar::ViewLayout layout = pelixar::lay_out_view(*width, *height, pelixar::PanelView::shown,
                                                             min_key, pelixar::window_key_gap(min_key));
    print("picture", layout.picture);
    for (const pelixar::PlacedKey& key : layout.keys) {
        print(pelixar::panel_keys()[static_cast<std::size_t>(key.key)].name, key.rect);
    }
}

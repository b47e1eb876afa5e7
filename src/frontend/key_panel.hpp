// The on-screen key panel that both frontends show for pupils without a
// physical keyboard (tablets, interactive whiteboards, phones): what its keys
// are and where they go. Each frontend draws it in its own way from this one
// description.
//
// Every key of the panel has a label, an accessible name and a kind; a
// character key sends the code page 437 byte its physical key sends (the
// letters in lower case, their capitals after the Shift key), Enter and
// Backspace send those keys, Shift makes the next letter a capital, the
// "tastiera" key hides the panel and the "voce" key switches the voice on and
// off (as F2 does). The keys stand in rows and measure whole key
// units across (all one unit high). Two arrangements hold the same keys: a
// wide one in the rows of an Italian keyboard, and a narrow one of eight units
// for phones, where eleven keys of a finger's width do not fit across.
//
// lay_out_view places the 4:3 picture of the surface and the panel on an
// output so that they never overlap and every key keeps a finger's size, the
// picture as large as that allows, beside or below the panel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/view_layout.hpp"
#include "screen/keyboard.hpp"

namespace pelixar {

enum class PanelKeyKind { character, enter, backspace, shift, toggle, voice, repeat, read_back, scan };

struct PanelKey {
    std::string_view label;          // UTF-8, as drawn on the key
    std::string_view shifted_label;  // drawn while Shift is on
    std::string_view name;           // the accessible name
    PanelKeyKind kind = PanelKeyKind::character;
    std::uint8_t byte = 0;          // the code page 437 byte of a character key
    std::uint8_t shifted_byte = 0;  // what it sends while Shift is on
};

// One key in a row of an arrangement: its index in panel_keys() and its width.
struct RowKey {
    int key = 0;
    int units = 1;
};

struct Arrangement {
    std::string_view name;
    std::span<const std::span<const RowKey>> rows;
    int columns = 0;  // every row measures this many units
};

enum class ArrangementId { wide, narrow, toggle_only };

// Every key of the panel, each once.
std::span<const PanelKey> panel_keys();
const Arrangement& arrangement(ArrangementId id);

// The index of the key whose accessible name is `name`.
std::optional<int> panel_key_named(std::string_view name);

// What a press of key `index` sends to the lesson, with Shift on or off; the
// Shift, "tastiera" and "voce" keys send nothing.
std::optional<Key> key_sent(int index, bool shifted);

// How much of the panel an output shows: none of it (the window, until a touch
// or a click), only the key that shows it and the voice's (the page), or all
// of it.
enum class PanelView { hidden, toggle_only, shown };

struct PlacedKey {
    int key = 0;  // index in panel_keys()
    ShownRect rect;
};

struct ViewLayout {
    ShownRect picture;  // the 4:3 rectangle of the surface (view_layout)
    ShownRect panel;    // empty when hidden
    ArrangementId arrangement = ArrangementId::wide;
    int unit = 0;  // a key unit in output pixels, the gap between keys included
    std::vector<PlacedKey> keys;
};

// The layout on an output of width x height pixels. Each key is at least
// min_key pixels in both directions, with gap pixels between neighbours,
// unless the output is too small for that: then the keys shrink until they
// fit and the picture keeps at least half the width it has with no panel.
ViewLayout lay_out_view(int width, int height, PanelView view, int min_key, int gap);

// The smallest key in output pixels for the window: 7 mm at the display's
// dots per inch (96 when the display does not say), never under 24 pixels.
int min_key_pixels(float dots_per_inch);

// The gap between the window's keys for keys of min_key pixels.
int window_key_gap(int min_key);

// The key under output pixel (x, y), if any.
std::optional<int> key_at(const ViewLayout& layout, int x, int y);

// The keys as JSON, for the page: {"keys": [{"label", "shiftedLabel", "name",
// "kind", "byte", "shiftedByte"}, ...]}, in the order of panel_keys().
std::string panel_description_json();

// A layout as JSON, for the page: {"picture": R, "panel": R, "arrangement":
// NAME, "unit": N, "keys": [[INDEX, R], ...]}, each R as [x, y, width, height].
std::string view_layout_json(const ViewLayout& layout);

}  // namespace pelixar

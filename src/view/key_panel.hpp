// The on-screen key panel that both frontends show for pupils without a
// physical keyboard (tablets, interactive whiteboards, phones): what its keys
// are and where they go. Each frontend draws it in its own way from this one
// description.
//
// Every key of the panel has a label, an accessible name (always a word or a
// single letter or digit, never a bare sign) and a kind; a character key sends
// the code page 437 byte its physical key sends (the letters in lower case,
// their capitals after the Shift key), Enter and Backspace send those keys,
// Shift makes the next letter a capital, the "tastiera" key shows and hides
// the panel, the "voce" key switches the voice on and off (as F2 does),
// "ripeti" says the last utterance again (as F3), "ascolta" reads back the
// line typed so far (as F4) and "scansione" switches one-switch scanning on
// and off. A key that switches something shows whether it is on in its label,
// with a filled or an empty square before its word, not by colour alone.
//
// Scanning has keys of its own, in its arrangement only: six answer cells,
// each showing one of the answers the line being read offers (or "INVIO" at a
// wait for Enter) and typing it whole with Enter, and at the end of each row a
// "righe" key that goes back to the rows.
//
// The keys stand in rows and measure whole key units across (all one unit
// high). Two arrangements hold the same keys, the letters always in the rows
// of a keyboard ("q" to "p", "a" to "l", "z" to "m") in the two a keyboard
// is laid out in, and a third while scanning: a wide one of twelve
// units in the rows of an Italian keyboard, and a narrow one of ten for
// phones, where twelve keys of a finger's width do not fit across: there the
// signs leave the letter rows for a row of their own, and the keys may be
// narrower than they are high, as a phone's own keyboard has them. Scanning's
// arrangement puts the answer cells first, then the letters by how often
// Italian uses them, so that a pupil reaches the likely key soonest, the
// digits with Enter, and leaves out "tastiera" and "scansione", which would
// take the panel or scanning away from a pupil who has only the switch.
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

#include "screen/keyboard.hpp"
#include "view/view_layout.hpp"

namespace pelixar {

enum class PanelKeyKind {
    character,
    enter,
    backspace,
    shift,
    toggle,
    voice,
    repeat,
    read_back,
    scan,
    answer,     // scanning's answer cell: byte is its place among the offered answers
    rows_back,  // scanning's way back from a row's keys to the rows
};

struct PanelKey {
    std::string_view label;          // UTF-8, as drawn on the key (for a switch: while it is off)
    std::string_view shifted_label;  // drawn while Shift is on
    std::string_view on_label;       // drawn while what the key switches is on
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
    int columns = 0;  // no row measures more units; a shorter row stands in the middle
};

// Every key of the panel, each once.
std::span<const PanelKey> panel_keys();
// Whether key `index` stands in scanning's arrangement only.
bool scanning_only_key(int index);
// How many answer cells scanning's arrangement has.
inline constexpr int answer_cells = 6;
const Arrangement& arrangement(ArrangementId id);

// The index of the key whose accessible name is `name`.
std::optional<int> panel_key_named(std::string_view name);

// What a press of key `index` sends to the lesson, with Shift on or off; the
// Shift key and the keys of the voice, the panel and scanning send nothing.
std::optional<Key> key_sent(int index, bool shifted);

// What the labels of the keys depend on.
struct PanelState {
    bool shifted = false;      // the letters show their capitals
    bool panel_shown = false;  // the whole panel is shown ("tastiera" on)
    bool voice = false;        // the voice is on
    bool scanning = false;     // one-switch scanning is on
};

// The label of scanning's answer cell `key` among the labels of the answers
// offered (UTF-8): blank past the last.
std::string_view answer_label(const PanelKey& key, std::span<const std::string> answers);

// Whether key `key` switches something that is on in `state`.
bool key_is_on(const PanelKey& key, const PanelState& state);

// The label key `key` shows in `state` (UTF-8).
std::string_view shown_label(const PanelKey& key, const PanelState& state);

// The layout on an output of width x height pixels. Each key is at least
// min_key pixels in both directions, with gap pixels between neighbours; the
// wide arrangement wherever it fits with the picture at least half the width
// it has with no panel, beside or below the picture, where the picture is the
// larger; else the narrow one, whose keys below the picture may narrow down
// to narrow_key pixels across (when narrow_key is under min_key), keeping
// their height, with as little as 2 pixels between them. On an output too
// small for all that the keys shrink until they fit and the picture keeps at
// least half its width. Sizes past max_output_side count as that large.
ViewLayout lay_out_view(int width, int height, PanelView view, int min_key, int gap, int narrow_key = 0);

// The smallest key in output pixels for the window: 10 mm at the display's
// dots per inch (96 when the display does not say), never under 40 pixels.
int min_key_pixels(float dots_per_inch);

// The gap between the window's keys for keys of min_key pixels.
int window_key_gap(int min_key);

// The key under output pixel (x, y), if any.
std::optional<int> key_at(const ViewLayout& layout, int x, int y);

// The keys as JSON, for the page: {"keys": [{"label", "shiftedLabel",
// "onLabel", "name", "kind", "byte", "shiftedByte"}, ...]}, in the order of
// panel_keys(). "onLabel" is what a key that switches something shows while
// that is on ("label" while it is off); other keys have their label there.
std::string panel_description_json();

// A layout as JSON, for the page: {"picture": R, "panel": R, "arrangement":
// NAME, "unit": N, "unitWidth": N, "unitHeight": N, "keys": [[INDEX, R],
// ...], "rows": [[INDEX, ...], ...]}, each R as [x, y, width, height];
// "unit" is the smaller of the two units; "keys" are in the order they are
// seen (rows top to bottom, keys left to right) and "rows" holds the keys of
// each row in that order (none when the panel is hidden).
std::string view_layout_json(const ViewLayout& layout);

}  // namespace pelixar

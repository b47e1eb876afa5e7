#include "view/key_panel.hpp"

#include "view/json_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pelixar {

namespace {

constexpr PanelKey character_key(std::string_view label, std::uint8_t byte, std::string_view name = {})
{
    return {label, label, label, name.empty() ? label : name, PanelKeyKind::character, byte, byte};
}

constexpr PanelKey letter_key(std::string_view lower, std::string_view upper)
{
    const auto byte = static_cast<std::uint8_t>(lower[0]);
    return {lower, upper, lower, lower, PanelKeyKind::character, byte, static_cast<std::uint8_t>(upper[0])};
}

constexpr PanelKey special_key(std::string_view label, std::string_view name, PanelKeyKind kind,
                               std::uint8_t byte = 0)
{
    return {label, label, label, name, kind, byte, byte};
}

// A key that switches something on and off: an empty square before its word
// while it is off, a filled one while it is on.
constexpr PanelKey switch_key(std::string_view off_label, std::string_view on_label, std::string_view name,
                              PanelKeyKind kind)
{
    return {off_label, off_label, on_label, name, kind, 0, 0};
}

// Scanning's answer cell number `place` (from 0): its label is the answer.
constexpr PanelKey answer_key(std::string_view name, std::uint8_t place)
{
    return {"", "", "", name, PanelKeyKind::answer, place, place};
}

// The labels are drawn by the window in the lesson's own font, which has the
// arrows and the filled square of code page 437; the empty square it lacks is
// drawn as the filled one's outline (panel_image).
constexpr std::array keys{
    character_key("1", '1'),
    character_key("2", '2'),
    character_key("3", '3'),
    character_key("4", '4'),
    character_key("5", '5'),
    character_key("6", '6'),
    character_key("7", '7'),
    character_key("8", '8'),
    character_key("9", '9'),
    character_key("0", '0'),

    letter_key("q", "Q"),
    letter_key("w", "W"),
    letter_key("e", "E"),
    letter_key("r", "R"),
    letter_key("t", "T"),
    letter_key("y", "Y"),
    letter_key("u", "U"),
    letter_key("i", "I"),
    letter_key("o", "O"),
    letter_key("p", "P"),
    letter_key("a", "A"),
    letter_key("s", "S"),
    letter_key("d", "D"),
    letter_key("f", "F"),
    letter_key("g", "G"),
    letter_key("h", "H"),
    letter_key("j", "J"),
    letter_key("k", "K"),
    letter_key("l", "L"),
    letter_key("z", "Z"),
    letter_key("x", "X"),
    letter_key("c", "C"),
    letter_key("v", "V"),
    letter_key("b", "B"),
    letter_key("n", "N"),
    letter_key("m", "M"),

    // Code page 437 has no capital e with a grave accent: Shift leaves it
    // small. The signs are named by their words, which a screen reader says.
    character_key("\u00E8", 138),
    character_key("\u00B0", 248, "gradi"),
    character_key(",", ',', "virgola"),
    character_key("*", '*', "asterisco"),
    character_key("-", '-', "meno"),

    special_key("spazio", "spazio", PanelKeyKind::character, ' '),
    special_key("INVIO", "INVIO", PanelKeyKind::enter),
    special_key("\u2190", "cancella", PanelKeyKind::backspace),
    special_key("\u2191", "maiuscole", PanelKeyKind::shift),
    switch_key("\u25A1 tastiera", "\u25A0 tastiera", "tastiera", PanelKeyKind::toggle),
    switch_key("\u25A1 voce", "\u25A0 voce", "voce", PanelKeyKind::voice),
    special_key("ripeti", "ripeti", PanelKeyKind::repeat),
    special_key("ascolta", "ascolta", PanelKeyKind::read_back),
    switch_key("\u25A1 scansione", "\u25A0 scansione", "scansione", PanelKeyKind::scan),

    // Scanning's own keys: the answer cells, and the way back to the rows
    // that ends each of its rows.
    answer_key("prima", 0),
    answer_key("seconda", 1),
    answer_key("terza", 2),
    answer_key("quarta", 3),
    answer_key("quinta", 4),
    answer_key("sesta", 5),
    special_key("righe", "righe", PanelKeyKind::rows_back),
    special_key("righe", "righe", PanelKeyKind::rows_back),
    special_key("righe", "righe", PanelKeyKind::rows_back),
    special_key("righe", "righe", PanelKeyKind::rows_back),
    special_key("righe", "righe", PanelKeyKind::rows_back),
};

// The first key that scanning's arrangement alone holds.
constexpr int first_scanning_key = 50;
static_assert(keys.at(first_scanning_key).kind == PanelKeyKind::answer &&
              keys.at(first_scanning_key - 1).kind != PanelKeyKind::answer);

constexpr int index_of(std::string_view name)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw "no key of that name";  // only ever evaluated at compile time
}

constexpr RowKey k(std::string_view name, int units = 1)
{
    return {index_of(name), units};
}

// An Italian keyboard's rows: the digits and Backspace, Q to È and the
// asterisk of the key beside, A to L with the degree sign of the key beside
// and Enter, Shift, Z to M, the comma and the minus; then the keys of the
// voice and the panel, the space bar in the middle, each wide enough for its
// word in the window's font at twice its size.
constexpr std::array wide_0{k("1"), k("2"), k("3"), k("4"), k("5"),          k("6"),
                            k("7"), k("8"), k("9"), k("0"), k("cancella", 2)};
constexpr std::array wide_1{k("q"), k("w"), k("e"), k("r"), k("t"),      k("y"),
                            k("u"), k("i"), k("o"), k("p"), k("\u00E8"), k("asterisco")};
constexpr std::array wide_2{k("a"), k("s"), k("d"), k("f"),     k("g"),       k("h"),
                            k("j"), k("k"), k("l"), k("gradi"), k("INVIO", 2)};
constexpr std::array wide_3{k("maiuscole", 3), k("z"),   k("x"), k("c"), k("v"), k("b"), k("n"), k("m"),
                            k("virgola"),      k("meno")};
constexpr std::array wide_4{k("ripeti", 3), k("spazio", 6), k("ascolta", 3)};
constexpr std::array wide_5{k("voce", 3), k("tastiera", 4), k("scansione", 5)};
constexpr std::array<std::span<const RowKey>, 6> wide_rows{wide_0, wide_1, wide_2, wide_3, wide_4, wide_5};

// Ten units across, as a phone's keyboard: the letters in the same rows, the
// two shorter ones in the middle, Shift and Backspace at the ends of the
// last; the signs in a row of their own under them.
constexpr std::array narrow_0{k("1"), k("2"), k("3"), k("4"), k("5"), k("6"), k("7"), k("8"), k("9"), k("0")};
constexpr std::array narrow_1{k("q"), k("w"), k("e"), k("r"), k("t"), k("y"), k("u"), k("i"), k("o"), k("p")};
constexpr std::array narrow_2{k("a"), k("s"), k("d"), k("f"), k("g"), k("h"), k("j"), k("k"), k("l")};
constexpr std::array narrow_3{k("maiuscole"), k("z"), k("x"), k("c"),       k("v"),
                              k("b"),         k("n"), k("m"), k("cancella")};
constexpr std::array narrow_4{k("\u00E8", 2), k("gradi", 2), k("asterisco", 2), k("virgola", 2),
                              k("meno", 2)};
constexpr std::array narrow_5{k("ripeti", 3), k("spazio", 4), k("INVIO", 3)};
constexpr std::array narrow_6{k("voce", 2), k("ascolta", 2), k("tastiera", 3), k("scansione", 3)};
constexpr std::array<std::span<const RowKey>, 7> narrow_rows{narrow_0, narrow_1, narrow_2, narrow_3,
                                                             narrow_4, narrow_5, narrow_6};

// The voice's key stands above the one that shows the panel, so that the
// page always has both.
constexpr std::array voice_row{k("voce", 3)};
constexpr std::array toggle_row{k("tastiera", 3)};
constexpr std::array<std::span<const RowKey>, 2> toggle_rows{voice_row, toggle_row};

// Scanning's rows: the answer cells, then the letters from the one Italian
// uses most to the one it uses least (the five it hardly uses last, beside
// the signs), the digits after Enter, so that a number and its Enter are in
// one row; each row of keys ends with its way back to the rows. "tastiera"
// and "scansione" are left out.
constexpr RowKey righe(int n)
{
    return {index_of("righe") + n, 2};
}
constexpr std::array scan_0{k("prima", 2),  k("seconda", 2), k("terza", 2),
                            k("quarta", 2), k("quinta", 2),  k("sesta", 2)};
constexpr std::array scan_1{k("e"), k("a"), k("i"), k("o"), k("n"), k("l"),  k("r"),
                            k("t"), k("s"), k("c"), k("d"), k("u"), righe(0)};
constexpr std::array scan_2{k("p"), k("m"), k("v"),      k("g"),         k("h"),    k("f"),  k("b"),
                            k("q"), k("z"), k("\u00E8"), k("asterisco"), k("meno"), righe(1)};
constexpr std::array scan_3{k("INVIO", 2), k("1"), k("2"), k("3"), k("4"), k("5"),
                            k("6"),        k("7"), k("8"), k("9"), k("0"), righe(2)};
constexpr std::array scan_4{k("cancella", 2), k("maiuscole"), k("spazio", 2), k("gradi"),
                            k("virgola"),     k("k"),         k("j"),         k("w"),
                            k("x"),           k("y"),         righe(3)};
constexpr std::array scan_5{k("voce", 3), k("ripeti", 3), k("ascolta", 3), righe(4)};
constexpr std::array<std::span<const RowKey>, 6> scan_rows{scan_0, scan_1, scan_2, scan_3, scan_4, scan_5};

constexpr std::array arrangements{
    Arrangement{"wide", wide_rows, 12},
    Arrangement{"narrow", narrow_rows, 10},
    Arrangement{"toggle_only", toggle_rows, 3},
    Arrangement{"scanning", scan_rows, 14},
};

struct Candidate {
    ArrangementId id = ArrangementId::wide;
    bool beside = false;
    ShownRect picture;
    int unit_width = 0;
    int unit_height = 0;
};

// The units a key may take: min_unit in both directions at least, except that
// below the picture the keys of the narrow arrangement may narrow down to
// narrow_unit across.
struct UnitLimits {
    int min_unit = 0;
    int narrow_unit = 0;
};

// The best place for the picture beside or below the arrangement's keys at
// their least size, if they fit: the picture as large as the rest of the
// output allows, then the keys as large as what is left beside or below it,
// square, or as wide as the output allows and of their least height where
// they had to narrow.
std::optional<Candidate> candidate(int width, int height, ArrangementId id, bool beside, UnitLimits limits)
{
    const Arrangement& a = arrangement(id);
    const int columns = a.columns;
    const auto rows = static_cast<int>(a.rows.size());
    const int min_unit = limits.min_unit;
    const int panel_height = rows * min_unit;
    Candidate c{id, beside, {}, min_unit, min_unit};
    if (beside) {
        const int panel_width = columns * min_unit;
        if (panel_width >= width || panel_height > height) {
            return std::nullopt;
        }
        c.picture = shown_rect(width - panel_width, height);
        c.unit_width = c.unit_height = std::min((width - c.picture.width) / columns, height / rows);
    } else {
        const int least_unit = id == ArrangementId::narrow || id == ArrangementId::scanning
                                   ? std::min(limits.narrow_unit, min_unit)
                                   : min_unit;
        if (width / columns < least_unit || panel_height >= height) {
            return std::nullopt;
        }
        c.picture = shown_rect(width, height - panel_height);
        if (width / columns >= min_unit) {
            c.unit_width = c.unit_height = std::min(width / columns, (height - c.picture.height) / rows);
        } else {
            c.unit_width = width / columns;
        }
    }
    // The keys that only show the panel and switch the voice stay small.
    if (id == ArrangementId::toggle_only) {
        c.unit_width = c.unit_height = min_unit;
    }
    return c;
}

bool better(const Candidate& a, const Candidate& b)
{
    if (a.picture.width != b.picture.width) {
        return a.picture.width > b.picture.width;
    }
    return std::min(a.unit_width, a.unit_height) > std::min(b.unit_width, b.unit_height);
}

// The arrangement beside or below the picture, wherever the picture is the larger.
std::optional<Candidate> best_placement(int width, int height, ArrangementId id, UnitLimits limits)
{
    std::optional<Candidate> best;
    for (const bool beside : {false, true}) {
        const auto c = candidate(width, height, id, beside, limits);
        if (c && (!best || better(*c, *best))) {
            best = c;
        }
    }
    return best;
}

// The picture and the panel as one block in the middle of the output; beside
// the picture the panel stands at the bottom, where a child reaches it on a
// whiteboard. A row shorter than the arrangement stands in the middle of it.
// Keys narrower than a unit keep as little as 2 pixels between them across
// where the gap would leave them narrower than narrow_key.
ViewLayout place(int width, int height, const Candidate& c, int gap, int narrow_key)
{
    const Arrangement& a = arrangement(c.id);
    const int panel_width = a.columns * c.unit_width;
    const int panel_height = static_cast<int>(a.rows.size()) * c.unit_height;
    ViewLayout layout{c.picture, {}, c.id, c.unit_width, c.unit_height, {}};
    if (c.beside) {
        const int left = (width - c.picture.width - panel_width) / 2;
        layout.picture.x = left;
        layout.picture.y = (height - c.picture.height) / 2;
        layout.panel = {left + c.picture.width, height - panel_height, panel_width, panel_height};
    } else {
        const int top = (height - c.picture.height - panel_height) / 2;
        layout.picture.x = (width - c.picture.width) / 2;
        layout.picture.y = top;
        layout.panel = {(width - panel_width) / 2, top + c.picture.height, panel_width, panel_height};
    }
    const int gap_down = std::min(gap, c.unit_height / 4);
    int gap_across = std::min(gap, c.unit_width / 4);
    if (c.unit_width < c.unit_height) {
        gap_across = std::clamp(c.unit_width - narrow_key, std::min(2, gap_across), gap_across);
    }
    int y = layout.panel.y;
    for (const auto row : a.rows) {
        int units = 0;
        for (const RowKey key : row) {
            units += key.units;
        }
        int x = layout.panel.x + (a.columns - units) * c.unit_width / 2;
        for (const RowKey key : row) {
            const int span = key.units * c.unit_width;
            layout.keys.push_back(
                {key.key,
                 {x + gap_across / 2, y + gap_down / 2, span - gap_across, c.unit_height - gap_down}});
            x += span;
        }
        y += c.unit_height;
    }
    return layout;
}

void append_rect(std::string& out, ShownRect r)
{
    out += '[' + std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.width) + ',' +
           std::to_string(r.height) + ']';
}

std::string_view kind_name(PanelKeyKind kind)
{
    switch (kind) {
    case PanelKeyKind::character:
        return "character";
    case PanelKeyKind::enter:
        return "enter";
    case PanelKeyKind::backspace:
        return "backspace";
    case PanelKeyKind::shift:
        return "shift";
    case PanelKeyKind::toggle:
        return "toggle";
    case PanelKeyKind::voice:
        return "voice";
    case PanelKeyKind::repeat:
        return "repeat";
    case PanelKeyKind::read_back:
        return "read_back";
    case PanelKeyKind::scan:
        return "scan";
    case PanelKeyKind::answer:
        return "answer";
    case PanelKeyKind::rows_back:
        return "rows_back";
    }
    return "";
}

}  // namespace

std::span<const PanelKey> panel_keys()
{
    return keys;
}

bool scanning_only_key(int index)
{
    return index >= first_scanning_key;
}

const Arrangement& arrangement(ArrangementId id)
{
    return arrangements.at(static_cast<std::size_t>(id));
}

std::optional<int> panel_key_named(std::string_view name)
{
    const auto* found =
        std::find_if(keys.begin(), keys.end(), [name](const PanelKey& key) { return key.name == name; });
    return found == keys.end() ? std::nullopt : std::optional<int>(static_cast<int>(found - keys.begin()));
}

std::optional<Key> key_sent(int index, bool shifted)
{
    const PanelKey& key = keys.at(static_cast<std::size_t>(index));
    switch (key.kind) {
    case PanelKeyKind::character:
        return Key::character(shifted ? key.shifted_byte : key.byte);
    case PanelKeyKind::enter:
        return Key::enter();
    case PanelKeyKind::backspace:
        return Key::backspace();
    case PanelKeyKind::shift:
    case PanelKeyKind::toggle:
    case PanelKeyKind::voice:
    case PanelKeyKind::repeat:
    case PanelKeyKind::read_back:
    case PanelKeyKind::scan:
    case PanelKeyKind::answer:
    case PanelKeyKind::rows_back:
        break;
    }
    return std::nullopt;
}

bool key_is_on(const PanelKey& key, const PanelState& state)
{
    switch (key.kind) {
    case PanelKeyKind::shift:
        return state.shifted;
    case PanelKeyKind::toggle:
        return state.panel_shown;
    case PanelKeyKind::voice:
        return state.voice;
    case PanelKeyKind::scan:
        return state.scanning;
    case PanelKeyKind::character:
    case PanelKeyKind::enter:
    case PanelKeyKind::backspace:
    case PanelKeyKind::repeat:
    case PanelKeyKind::read_back:
    case PanelKeyKind::answer:
    case PanelKeyKind::rows_back:
        break;
    }
    return false;
}

std::string_view shown_label(const PanelKey& key, const PanelState& state)
{
    if (state.shifted && key.kind == PanelKeyKind::character) {
        return key.shifted_label;
    }

    return key_is_on(key, state) ? key.on_label : key.label;
}

std::string_view answer_label(const PanelKey& key, std::span<const std::string> answers)
{
    return key.kind == PanelKeyKind::answer && key.byte < answers.size() ? std::string_view(answers[key.byte])
                                                                         : std::string_view();
}

ViewLayout lay_out_view(int width, int height, PanelView view, int min_key, int gap, int narrow_key)
{
    // Sizes past any screen's count as the largest the layout takes, so that
    // no sum or product of them overflows.
    width = std::min(width, max_output_side);
    height = std::min(height, max_output_side);
    min_key = std::clamp(min_key, 0, max_output_side);
    gap = std::clamp(gap, 0, max_output_side);
    narrow_key = std::clamp(narrow_key, 0, max_output_side);
    const auto no_panel = [width, height] {
        return ViewLayout{shown_rect(width, height), {}, ArrangementId::wide, 0, 0, {}};
    };
    if (view == PanelView::hidden || width <= 0 || height <= 0) {
        return no_panel();
    }
    narrow_key = narrow_key > 0 ? std::min(narrow_key, min_key) : min_key;
    // The wide arrangement, the keyboard pupils know, wherever it fits, else
    // the narrow one. On an output too small for keys of the size asked for,
    // they shrink, a pixel at a time, until they fit and leave the picture at
    // least half the width it has with no panel, so that its text stays
    // readable.
    const std::array<ArrangementId, 2> full{ArrangementId::wide, ArrangementId::narrow};
    const std::array<ArrangementId, 1> toggle{ArrangementId::toggle_only};
    const std::array<ArrangementId, 1> scanning{ArrangementId::scanning};
    std::span<const ArrangementId> ids = full;
    if (view == PanelView::toggle_only) {
        ids = toggle;
    } else if (view == PanelView::scanning) {
        ids = scanning;
    }
    const int readable_width = (shown_rect(width, height).width + 1) / 2;
    std::optional<ViewLayout> fitting;
    for (int shrink = 0; min_key + gap - shrink >= 1; ++shrink) {
        const int min_unit = min_key + gap - shrink;
        const UnitLimits limits{min_unit,
                                narrow_key < min_key ? std::max(1, narrow_key + 2 - shrink) : min_unit};
        for (const ArrangementId id : ids) {
            if (const auto best = best_placement(width, height, id, limits)) {
                const int key_gap = std::min(gap, limits.min_unit / 4);
                if (best->picture.width >= readable_width) {
                    return place(width, height, *best, key_gap, narrow_key - shrink);
                }
                fitting = place(width, height, *best, key_gap, narrow_key - shrink);
            }
        }
    }
    if (fitting) {
        return std::move(*fitting);
    }
    return no_panel();
}

int min_key_pixels(float dots_per_inch)
{
    constexpr double key_mm = 10.0;
    constexpr double mm_per_inch = 25.4;
    const double dpi = dots_per_inch > 0 ? dots_per_inch : 96.0;
    return std::max(40, static_cast<int>(std::ceil(key_mm * dpi / mm_per_inch)));
}

int window_key_gap(int min_key)
{
    return std::max(2, min_key / 8);
}

std::optional<int> key_at(const ViewLayout& layout, int x, int y)
{
    for (const PlacedKey& placed : layout.keys) {
        const ShownRect r = placed.rect;
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
            return placed.key;
        }
    }
    return std::nullopt;
}

std::string panel_description_json()
{
    std::string out = "{\"keys\":[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const PanelKey& key = keys[i];
        out += i == 0 ? "{" : ",{";
        out += "\"label\":";
        append_json_string(out, key.label);
        out += ",\"shiftedLabel\":";
        append_json_string(out, key.shifted_label);
        out += ",\"onLabel\":";
        append_json_string(out, key.on_label);
        out += ",\"name\":";
        append_json_string(out, key.name);
        out += ",\"kind\":";
        append_json_string(out, kind_name(key.kind));
        out += ",\"byte\":" + std::to_string(key.byte) +
               ",\"shiftedByte\":" + std::to_string(key.shifted_byte) + "}";
    }
    out += "]}";
    return out;
}

std::string view_layout_json(const ViewLayout& layout)
{
    std::string out = "{\"picture\":";
    append_rect(out, layout.picture);
    out += ",\"panel\":";
    append_rect(out, layout.panel);
    out += ",\"arrangement\":";
    append_json_string(out, arrangement(layout.arrangement).name);
    out += ",\"unit\":" + std::to_string(std::min(layout.unit_width, layout.unit_height)) +
           ",\"unitWidth\":" + std::to_string(layout.unit_width) +
           ",\"unitHeight\":" + std::to_string(layout.unit_height) + ",\"keys\":[";
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        out += i == 0 ? "[" : ",[";
        out += std::to_string(layout.keys[i].key) + ',';
        append_rect(out, layout.keys[i].rect);
        out += ']';
    }
    out += "],\"rows\":[";
    if (!layout.keys.empty()) {
        const auto rows = arrangement(layout.arrangement).rows;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            out += r == 0 ? "[" : ",[";
            for (std::size_t i = 0; i < rows[r].size(); ++i) {
                if (i != 0) {
                    out += ',';
                }
                out += std::to_string(rows[r][i].key);
            }
            out += ']';
        }
    }
    out += "]}";
    return out;
}

}  // namespace pelixar

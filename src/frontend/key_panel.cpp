/*
 * Holds the panel's keys and rows as compile-time tables and works out where the picture and the
 * keys go on an output of a given size. lay_out_view tries unit sizes from the wanted one
 * downwards; at each size best_candidate compares the arrangements below and beside the picture,
 * and place turns the winner into rectangles. A key is known by its index in the table: rows,
 * placed keys, key_at, key_sent and the layout's JSON share that number. Nothing here remembers
 * Shift or the last layout, so callers pass them in.
 */
#include "frontend/key_panel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pelixar {

namespace {

// The label doubles as the name and the byte is the same with Shift, so Shift changes nothing on
// such a key.
constexpr PanelKey character_key(std::string_view label, std::uint8_t byte)
{
    return {label, label, label, PanelKeyKind::character, byte, byte};
}

// Only the first byte of each label is read, so this suits plain ASCII letters. The name stays
// lower case whatever Shift does, which is why the rows look a letter up as "q" and not "Q".
constexpr PanelKey letter_key(std::string_view lower, std::string_view upper)
{
    const auto byte = static_cast<std::uint8_t>(lower[0]);
    return {lower, upper, lower, PanelKeyKind::character, byte, static_cast<std::uint8_t>(upper[0])};
}

// The byte may stay 0 for kinds other than character, because key_sent reads it for character keys
// alone; the space bar therefore passes its own.
constexpr PanelKey special_key(std::string_view label, std::string_view name, PanelKeyKind kind,
                               std::uint8_t byte = 0)
{
    return {label, label, name, kind, byte, byte};
}

// The labels of the special keys are characters of code page 437, so that the
// window draws them with the lesson's own font: 27 is a left arrow, 24 an
// upward one.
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

    // Code page 437 has no capital e with a grave accent: Shift leaves it small.
    character_key("\u00E8", 138),
    character_key("\u00B0", 248),
    character_key(",", ','),
    character_key("*", '*'),
    character_key("-", '-'),

    special_key("", "spazio", PanelKeyKind::character, ' '),
    special_key("INVIO", "INVIO", PanelKeyKind::enter),
    special_key("\u2190", "cancella", PanelKeyKind::backspace),
    special_key("\u2191", "maiuscole", PanelKeyKind::shift),
    special_key("tastiera", "tastiera", PanelKeyKind::toggle),
    special_key("voce", "voce", PanelKeyKind::voice),
};

constexpr int index_of(std::string_view name)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name == name) {
            return static_cast<int>(i);
        }
    }
    // A throw reached while a constexpr table is being built is a compile error, so a misspelt
    // name in a row stops the build.
    throw "no key of that name";  // only ever evaluated at compile time
}

// Rows name their keys and the index is looked up at compile time, so the key table can be
// reordered without touching the rows.
constexpr RowKey k(std::string_view name, int units = 1)
{
    return {index_of(name), units};
}

// An Italian keyboard's rows: the digits, Q to È, A to L with the degree sign
// of the key beside, and Shift, Z to M, the comma and the minus.
constexpr std::array wide_0{k("1"), k("2"), k("3"), k("4"), k("5"),       k("6"),
                            k("7"), k("8"), k("9"), k("0"), k("cancella")};
constexpr std::array wide_1{k("q"), k("w"), k("e"), k("r"), k("t"),     k("y"),
                            k("u"), k("i"), k("o"), k("p"), k("\u00E8")};
constexpr std::array wide_2{k("a"), k("s"), k("d"), k("f"),      k("g"), k("h"),
                            k("j"), k("k"), k("l"), k("\u00B0"), k("*")};
// Shift's two units and nine single keys make the 11 columns.
constexpr std::array wide_3{
    k("maiuscole", 2), k("z"), k("x"), k("c"), k("v"), k("b"), k("n"), k("m"), k(","), k("-")};
constexpr std::array wide_4{k("tastiera", 3), k("spazio", 3), k("voce", 2), k("INVIO", 3)};
// Spans do not own their rows; they stay valid because the row arrays have static storage. The
// order is top to bottom, as place walks it.
constexpr std::array<std::span<const RowKey>, 5> wide_rows{wide_0, wide_1, wide_2, wide_3, wide_4};

// The same keys eight units across, in the same reading order.
constexpr std::array narrow_0{k("1"), k("2"), k("3"), k("4"), k("5"), k("6"), k("7"), k("8")};
constexpr std::array narrow_1{k("9"), k("0"), k("\u00B0"), k(","), k("*"), k("-"), k("cancella", 2)};
constexpr std::array narrow_2{k("q"), k("w"), k("e"), k("r"), k("t"), k("y"), k("u"), k("i")};
constexpr std::array narrow_3{k("o"), k("p"), k("\u00E8"), k("a"), k("s"), k("d"), k("f"), k("g")};
constexpr std::array narrow_4{k("h"), k("j"), k("k"), k("l"), k("z"), k("x"), k("c"), k("v")};
constexpr std::array narrow_5{k("b"), k("n"), k("m"), k("maiuscole", 2), k("INVIO", 3)};
constexpr std::array narrow_6{k("tastiera", 3), k("spazio", 3), k("voce", 2)};
constexpr std::array<std::span<const RowKey>, 7> narrow_rows{narrow_0, narrow_1, narrow_2, narrow_3,
                                                             narrow_4, narrow_5, narrow_6};

// The voice's key stands above the one that shows the panel, so that the
// page always has both.
constexpr std::array voice_row{k("voce", 3)};
constexpr std::array toggle_row{k("tastiera", 3)};
constexpr std::array<std::span<const RowKey>, 2> toggle_rows{voice_row, toggle_row};

// The entries must stand in the order of ArrangementId, whose value is the index here. The column
// count is written by hand and must equal the units of each row, for example 3 + 3 + 2 + 3 = 11 in
// the last wide row, because the panel's width is computed from it and not from the rows.
constexpr std::array arrangements{
    Arrangement{"wide", wide_rows, 11},
    Arrangement{"narrow", narrow_rows, 8},
    Arrangement{"toggle_only", toggle_rows, 3},
};

// One way to share the output. Only the picture's size counts at this stage, since place sets its
// position; unit is the size after growing, not the minimum asked for.
struct Candidate {
    ArrangementId id = ArrangementId::wide;
    bool beside = false;
    ShownRect picture;
    int unit = 0;
};

// The best place for the picture beside or below the arrangement's keys at
// min_unit pixels a unit, if they fit: the picture as large as the rest of the
// output allows, then the keys as large as what is left beside or below it.
std::optional<Candidate> candidate(int width, int height, ArrangementId id, bool beside, int min_unit)
{
    const Arrangement& a = arrangement(id);
    const int columns = a.columns;
    const auto rows = static_cast<int>(a.rows.size());
    const int panel_width = columns * min_unit;
    const int panel_height = rows * min_unit;
    Candidate c{id, beside, {}, min_unit};
    if (beside) {
        // The test is strict along the side shared with the picture, so that at least one pixel is
        // left for it; across, the panel may fill the output. With 11 columns of 20 pixels, an
        // output 220 wide is refused here but can still take the panel below.
        if (panel_width >= width || panel_height > height) {
            return std::nullopt;
        }
        c.picture = shown_rect(width - panel_width, height);
        // The picture may not use all the width offered, and the keys grow into the rest. If it
        // comes out 400 wide on a 1000 x 600 output, the wide arrangement gets min(600 / 11, 600 /
        // 5) = 54 pixels a unit.
        c.unit = std::min((width - c.picture.width) / columns, height / rows);
    } else {
        if (panel_width > width || panel_height >= height) {
            return std::nullopt;
        }
        c.picture = shown_rect(width, height - panel_height);
        c.unit = std::min(width / columns, (height - c.picture.height) / rows);
    }
    // The key that only shows the panel stays small.
    if (id == ArrangementId::toggle_only) {
        c.unit = min_unit;
    }
    return c;
}

// The picture comes first and the key size only breaks ties. Comparing widths is enough because
// the picture's proportions are fixed.
bool better(const Candidate& a, const Candidate& b)
{
    if (a.picture.width != b.picture.width) {
        return a.picture.width > b.picture.width;
    }
    return a.unit > b.unit;
}

std::optional<Candidate> best_candidate(int width, int height, PanelView view, int min_unit)
{
    std::optional<Candidate> best;
    const std::array<ArrangementId, 2> full{ArrangementId::wide, ArrangementId::narrow};
    const std::array<ArrangementId, 1> toggle{ArrangementId::toggle_only};
    // Both arrays must outlive the loop, as the span only points into them. The casts give the two
    // branches one type, since the arrays differ in length.
    const std::span<const ArrangementId> ids = view == PanelView::shown
                                                   ? std::span<const ArrangementId>(full)
                                                   : std::span<const ArrangementId>(toggle);
    for (const ArrangementId id : ids) {
        for (const bool beside : {false, true}) {
            const auto c = candidate(width, height, id, beside, min_unit);
            // A full tie keeps the earlier candidate, so wide goes before narrow and below before
            // beside.
            if (c && (!best || better(*c, *best))) {
                best = c;
            }
        }
    }
    return best;
}

// The picture and the panel as one block in the middle of the output; beside
// the picture the panel stands at the bottom, where a child reaches it on a
// whiteboard.
ViewLayout place(int width, int height, const Candidate& c, int gap)
{
    const Arrangement& a = arrangement(c.id);
    const int panel_width = a.columns * c.unit;
    const int panel_height = static_cast<int>(a.rows.size()) * c.unit;
    ViewLayout layout{c.picture, {}, c.id, c.unit, {}};
    if (c.beside) {
        // The spare width is split evenly. With a picture 400 wide and 11 units of 54 on 1000
        // pixels, left is (1000 - 994) / 2 = 3 and the panel starts at 403.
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
    int y = layout.panel.y;
    for (const auto row : a.rows) {
        int x = layout.panel.x;
        for (const RowKey key : row) {
            const int span = key.units * c.unit;
            // Each key gives up gap pixels inside its cell, about half on each side, so neighbours
            // end up exactly gap apart. With unit 54 and gap 6 a single key is 48 wide and a
            // double one 102.
            layout.keys.push_back({key.key, {x + gap / 2, y + gap / 2, span - gap, c.unit - gap}});
            x += span;
        }
        y += c.unit;
    }
    return layout;
}

// UTF-8 bytes are copied unchanged, which JSON allows. Control characters are not escaped, so the
// text must hold none.
void append_json_string(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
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
    }
    return "";
}

}  // namespace

std::span<const PanelKey> panel_keys()
{
    return keys;
}

// The reference is to static data and stays valid. A value outside the enumeration makes at()
// throw std::out_of_range.
const Arrangement& arrangement(ArrangementId id)
{
    return arrangements.at(static_cast<std::size_t>(id));
}

// The match is exact and case-sensitive: "q" is found, "Q" is not. An unknown name gives no value,
// where index_of would stop the build.
std::optional<int> panel_key_named(std::string_view name)
{
    const auto* found =
        std::find_if(keys.begin(), keys.end(), [name](const PanelKey& key) { return key.name == name; });
    return found == keys.end() ? std::nullopt : std::optional<int>(static_cast<int>(found - keys.begin()));
}

std::optional<Key> key_sent(int index, bool shifted)
{
    // A negative index becomes a huge unsigned one in the cast, so at() throws for it as for one
    // past the end.
    const PanelKey& key = keys.at(static_cast<std::size_t>(index));
    switch (key.kind) {
    case PanelKeyKind::character:
        return Key::character(shifted ? key.shifted_byte : key.byte);
    case PanelKeyKind::enter:
        return Key::enter();
    case PanelKeyKind::backspace:
        return Key::backspace();
    // These kinds have no keystroke for the lesson; whoever handles the press has to act on the
    // kind itself.
    case PanelKeyKind::shift:
    case PanelKeyKind::toggle:
    case PanelKeyKind::voice:
    case PanelKeyKind::repeat:
    case PanelKeyKind::read_back:
    case PanelKeyKind::scan:
        break;
    }
    return std::nullopt;
}

ViewLayout lay_out_view(int width, int height, PanelView view, int min_key, int gap)
{
    if (view == PanelView::hidden || width <= 0 || height <= 0) {
        return {shown_rect(width, height), {}, ArrangementId::wide, 0, {}};
    }
    // On an output too small for keys of the size asked for, they shrink, a
    // pixel at a time, until they fit and leave the picture at least half the
    // width it has with no panel, so that its text stays readable.
    const int readable_width = (shown_rect(width, height).width + 1) / 2;
    std::optional<ViewLayout> fitting;
    // Starting at 1 or more gives the loop at least one pass. Each size that fits replaces the
    // previous one, so if none leaves the picture wide enough, the smallest fitting size is used.
    for (int min_unit = std::max(min_key + gap, 1); min_unit >= 1; --min_unit) {
        if (const auto best = best_candidate(width, height, view, min_unit)) {
            // The gap shrinks with the keys so that they never vanish into it: a wanted gap of 6
            // stays 6 at 50 pixels a unit, is 3 at 12 and 0 at 3.
            fitting = place(width, height, *best, std::min(gap, min_unit / 4));
            if (best->picture.width >= readable_width) {
                break;
            }
        }
    }
    if (fitting) {
        return std::move(*fitting);
    }
    // Not even one-pixel units fit, as when the full panel is asked for on an output 5 pixels
    // wide: the picture is shown alone, as when hidden.
    return {shown_rect(width, height), {}, ArrangementId::wide, 0, {}};
}

// Rounding up keeps the key from falling short of its size: at 96 dots per inch, 7 * 96 / 25.4 =
// 26.5 gives 27. Zero and negative densities take the 96 branch.
int min_key_pixels(float dots_per_inch)
{
    constexpr double key_mm = 7.0;
    constexpr double mm_per_inch = 25.4;
    const double dpi = dots_per_inch > 0 ? dots_per_inch : 96.0;
    return std::max(24, static_cast<int>(std::ceil(key_mm * dpi / mm_per_inch)));
}

// An eighth of the key, rounded down: 27 gives 3 and 45 gives 5. The floor of 2 matters below 24.
int window_key_gap(int min_key)
{
    return std::max(2, min_key / 8);
}

std::optional<int> key_at(const ViewLayout& layout, int x, int y)
{
    for (const PlacedKey& placed : layout.keys) {
        const ShownRect r = placed.rect;
        // The right and bottom edges are exclusive, and a point in the gap between keys hits none.
        // Placed keys do not overlap, so the first hit is the only one.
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
        out += ",\"name\":";
        append_json_string(out, key.name);
        out += ",\"kind\":";
        append_json_string(out, kind_name(key.kind));
        // to_string takes the byte as an integer, so it is written as a number and not as a
        // character.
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
    // A layout without keys still names "wide"; its empty key list and unit 0 are what tell it
    // apart.
    append_json_string(out, arrangement(layout.arrangement).name);
    out += ",\"unit\":" + std::to_string(layout.unit) + ",\"keys\":[";
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        out += i == 0 ? "[" : ",[";
        out += std::to_string(layout.keys[i].key) + ',';
        append_rect(out, layout.keys[i].rect);
        out += ']';
    }
    out += "]}";
    return out;
}

}  // namespace pelixar

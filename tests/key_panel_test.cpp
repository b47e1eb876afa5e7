#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.hpp"
#include "screen/palette.hpp"
#include "view/argb_image.hpp"
#include "view/key_panel.hpp"
#include "view/panel_image.hpp"
#include "view/view_layout.hpp"

namespace pelixar {
namespace {

int key_named(std::string_view name)
{
    const auto index = panel_key_named(name);
    EXPECT_TRUE(index) << "no key named " << name;
    return index.value_or(0);
}

// The keys a keyboard's arrangements hold: all but scanning's own.
std::size_t keyboard_key_count()
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < panel_keys().size(); ++i) {
        count += scanning_only_key(static_cast<int>(i)) ? 0 : 1;
    }
    return count;
}

// Every key of the panel and what it sends, as the physical key does: without
// Shift, then with Shift.
TEST(KeyPanel, EveryKeySendsTheByteOfItsPhysicalKey)
{
    struct Case {
        std::string_view name;
        std::optional<Key> plain;
        std::optional<Key> shifted;
    };
    std::vector<Case> cases;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const auto byte = static_cast<std::uint8_t>(digit);
        cases.push_back(
            {std::string_view(&"0123456789"[digit - '0'], 1), Key::character(byte), Key::character(byte)});
    }
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto lower = static_cast<std::uint8_t>(letters[i]);
        cases.push_back({letters.substr(i, 1), Key::character(lower), Key::character(lower - 'a' + 'A')});
    }
    const Case others[] = {
        {"\u00E8", Key::character(138), Key::character(138)},
        {"gradi", Key::character(248), Key::character(248)},
        {"virgola", Key::character(','), Key::character(',')},
        {"asterisco", Key::character('*'), Key::character('*')},
        {"meno", Key::character('-'), Key::character('-')},
        {"spazio", Key::character(' '), Key::character(' ')},
        {"INVIO", Key::enter(), Key::enter()},
        {"cancella", Key::backspace(), Key::backspace()},
        {"maiuscole", std::nullopt, std::nullopt},
        {"tastiera", std::nullopt, std::nullopt},
        {"voce", std::nullopt, std::nullopt},
        {"ripeti", std::nullopt, std::nullopt},
        {"ascolta", std::nullopt, std::nullopt},
        {"scansione", std::nullopt, std::nullopt},
        // Scanning's answer cells type their answers whole (input model).
        {"prima", std::nullopt, std::nullopt},
        {"seconda", std::nullopt, std::nullopt},
        {"terza", std::nullopt, std::nullopt},
        {"quarta", std::nullopt, std::nullopt},
        {"quinta", std::nullopt, std::nullopt},
        {"sesta", std::nullopt, std::nullopt},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    // The way back that ends each of scanning's rows of keys.
    const auto backs = std::count_if(panel_keys().begin(), panel_keys().end(),
                                     [](const PanelKey& key) { return key.name == "righe"; });
    EXPECT_EQ(backs, 5);
    for (std::size_t i = 0; i < panel_keys().size(); ++i) {
        if (panel_keys()[i].name == "righe") {
            EXPECT_EQ(key_sent(static_cast<int>(i), false), std::nullopt);
        }
    }

    ASSERT_EQ(cases.size() + static_cast<std::size_t>(backs), panel_keys().size())
        << "the table names every key once";
    for (const Case& c : cases) {
        const int index = key_named(c.name);
        EXPECT_EQ(key_sent(index, false), c.plain) << c.name;
        EXPECT_EQ(key_sent(index, true), c.shifted) << c.name << " with Shift";
    }
}

// A character key shows what it types: its label is the character of its byte.
TEST(KeyPanel, ACharacterKeyShowsTheCharacterItTypes)
{
    for (std::size_t i = 0; i < panel_keys().size(); ++i) {
        const PanelKey& key = panel_keys()[i];
        if (key.kind != PanelKeyKind::character || key.byte == ' ') {
            continue;
        }
        EXPECT_EQ(utf8_to_cp437(key.label), std::string(1, static_cast<char>(key.byte))) << key.name;
        EXPECT_EQ(utf8_to_cp437(key.shifted_label), std::string(1, static_cast<char>(key.shifted_byte)))
            << key.name;
    }
    EXPECT_EQ(panel_keys()[static_cast<std::size_t>(key_named("spazio"))].label, "spazio")
        << "the space bar reads as what it types";
}

// What a screen reader says for each key: a word, a letter or a digit, never
// a bare sign.
TEST(KeyPanel, EveryKeyIsNamedByAWordALetterOrADigit)
{
    const std::map<std::string_view, std::string_view> signs = {
        {"\u00B0", "gradi"},    {",", "virgola"},        {"*", "asterisco"}, {"-", "meno"},
        {"\u2190", "cancella"}, {"\u2191", "maiuscole"}, {"INVIO", "INVIO"}, {"spazio", "spazio"},
    };
    for (const PanelKey& key : panel_keys()) {
        const std::string name = utf8_to_cp437(key.name);
        ASSERT_FALSE(name.empty());
        const bool digit = name.size() == 1 && name[0] >= '0' && name[0] <= '9';
        const bool word = std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) == 138;
        });
        EXPECT_TRUE(digit || word) << "the key " << key.label << " is named " << key.name;
        if (const auto sign = signs.find(key.label); sign != signs.end()) {
            EXPECT_EQ(key.name, sign->second);
        }
    }
}

// The keys that switch something show whether it is on in their label, so
// that no one needs to tell colours apart; the others show one label.
TEST(KeyPanel, AKeyThatSwitchesShowsInItsLabelWhetherItIsOn)
{
    struct Case {
        std::string_view name;
        PanelKeyKind kind;
        std::string_view off;
        std::string_view on;
        PanelState on_state;
    };
    const Case cases[] = {
        {"voce", PanelKeyKind::voice, "\u25A1 voce", "\u25A0 voce", {.voice = true}},
        {"tastiera", PanelKeyKind::toggle, "\u25A1 tastiera", "\u25A0 tastiera", {.panel_shown = true}},
        {"scansione", PanelKeyKind::scan, "\u25A1 scansione", "\u25A0 scansione", {.scanning = true}},
    };
    for (const Case& c : cases) {
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(key_named(c.name))];
        EXPECT_EQ(key.kind, c.kind) << c.name;
        EXPECT_EQ(shown_label(key, {}), c.off) << c.name;
        EXPECT_EQ(shown_label(key, c.on_state), c.on) << c.name;
        EXPECT_TRUE(key_is_on(key, c.on_state)) << c.name;
        // Nothing else switches it on.
        const PanelState others{true, !c.on_state.panel_shown, !c.on_state.voice, !c.on_state.scanning};
        EXPECT_EQ(shown_label(key, others), c.off) << c.name;
    }
    // The keys that repeat the voice's last words and read back the line, one each.
    for (const auto& [name, kind_named] :
         {std::pair{"ripeti", PanelKeyKind::repeat}, {"ascolta", PanelKeyKind::read_back}}) {
        const PanelKeyKind kind = kind_named;
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(key_named(name))];
        EXPECT_EQ(key.kind, kind) << name;
        EXPECT_EQ(shown_label(key, {true, true, true, true}), name) << name;
        EXPECT_EQ(std::count_if(panel_keys().begin(), panel_keys().end(),
                                [kind](const PanelKey& other) { return other.kind == kind; }),
                  1);
    }
    const PanelKey& a = panel_keys()[static_cast<std::size_t>(key_named("a"))];
    EXPECT_EQ(shown_label(a, {.shifted = true}), "A");
    EXPECT_EQ(shown_label(a, {.voice = true}), "a");
}

// The letters of a keyboard's rows, as a pupil knows them.
constexpr std::array<std::string_view, 3> letter_rows{"qwertyuiop", "asdfghjkl", "zxcvbnm"};

std::vector<int> letter_keys(std::string_view letters)
{
    std::vector<int> keys;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        keys.push_back(key_named(letters.substr(i, 1)));
    }
    return keys;
}

TEST(KeyPanel, BothArrangementsHoldEveryKeyOnceAndTheLettersInTheRowsOfAKeyboard)
{
    for (const ArrangementId id : {ArrangementId::wide, ArrangementId::narrow}) {
        const Arrangement& a = arrangement(id);
        std::map<int, int> seen;
        std::vector<std::vector<int>> rows;
        int widest = 0;
        for (const auto row : a.rows) {
            int units = 0;
            rows.emplace_back();
            for (const RowKey key : row) {
                ++seen[key.key];
                units += key.units;
                rows.back().push_back(key.key);
            }
            EXPECT_LE(units, a.columns) << a.name;
            widest = std::max(widest, units);
        }
        EXPECT_EQ(widest, a.columns) << a.name;
        EXPECT_EQ(seen.size(), keyboard_key_count()) << a.name;
        for (const auto& [key, count] : seen) {
            EXPECT_EQ(count, 1) << a.name << ": " << panel_keys()[static_cast<std::size_t>(key)].name;
        }
        // Each row of letters stands whole in one row, in its order.
        for (const std::string_view letters : letter_rows) {
            const std::vector<int> wanted = letter_keys(letters);
            const bool whole = std::any_of(rows.begin(), rows.end(), [&](const std::vector<int>& row) {
                return std::search(row.begin(), row.end(), wanted.begin(), wanted.end()) != row.end();
            });
            EXPECT_TRUE(whole) << a.name << ": " << letters;
        }
    }
    // On a phone the signs stand in a row of their own, no letter beside them.
    const Arrangement& narrow = arrangement(ArrangementId::narrow);
    for (const auto row : narrow.rows) {
        const auto has = [row](std::string_view name) {
            return std::any_of(row.begin(), row.end(),
                               [name](RowKey key) { return key.key == key_named(name); });
        };
        const bool signs = has("\u00E8") || has("gradi") || has("asterisco") || has("virgola") || has("meno");
        if (signs) {
            for (const RowKey key : row) {
                const std::string_view label = panel_keys()[static_cast<std::size_t>(key.key)].label;
                EXPECT_FALSE(label.size() == 1 && label[0] >= 'a' && label[0] <= 'z')
                    << "the signs' row holds " << label;
            }
        }
    }
    // The page's keys beside the picture: the voice's above the panel's own.
    const Arrangement& toggle = arrangement(ArrangementId::toggle_only);
    ASSERT_EQ(toggle.rows.size(), 2U);
    ASSERT_EQ(toggle.rows[0].size(), 1U);
    ASSERT_EQ(toggle.rows[1].size(), 1U);
    EXPECT_EQ(toggle.rows[0][0].key, key_named("voce"));
    EXPECT_EQ(toggle.rows[1][0].key, key_named("tastiera"));
}

// Every arrangement's rows, key by key, by the keys' names: a key moved or
// two keys swapped shows here.
TEST(KeyPanel, EveryArrangementHoldsItsRowsKeyByKey)
{
    using Rows = std::vector<std::vector<std::string_view>>;
    const std::pair<ArrangementId, Rows> cases[] = {
        {ArrangementId::wide,
         {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "cancella"},
          {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "\u00E8", "asterisco"},
          {"a", "s", "d", "f", "g", "h", "j", "k", "l", "gradi", "INVIO"},
          {"maiuscole", "z", "x", "c", "v", "b", "n", "m", "virgola", "meno"},
          {"ripeti", "spazio", "ascolta"},
          {"voce", "tastiera", "scansione"}}},
        {ArrangementId::narrow,
         {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
          {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
          {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
          {"maiuscole", "z", "x", "c", "v", "b", "n", "m", "cancella"},
          {"\u00E8", "gradi", "asterisco", "virgola", "meno"},
          {"ripeti", "spazio", "INVIO"},
          {"voce", "ascolta", "tastiera", "scansione"}}},
        {ArrangementId::toggle_only, {{"voce"}, {"tastiera"}}},
        {ArrangementId::scanning,
         {{"prima", "seconda", "terza", "quarta", "quinta", "sesta"},
          {"e", "a", "i", "o", "n", "l", "r", "t", "s", "c", "d", "u", "righe"},
          {"p", "m", "v", "g", "h", "f", "b", "q", "z", "\u00E8", "asterisco", "meno", "righe"},
          {"INVIO", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "righe"},
          {"cancella", "maiuscole", "spazio", "gradi", "virgola", "k", "j", "w", "x", "y", "righe"},
          {"voce", "ripeti", "ascolta", "righe"}}},
    };
    for (const auto& [id, rows] : cases) {
        const Arrangement& a = arrangement(id);
        Rows held;
        for (const auto row : a.rows) {
            held.emplace_back();
            for (const RowKey key : row) {
                held.back().push_back(panel_keys()[static_cast<std::size_t>(key.key)].name);
            }
        }
        EXPECT_EQ(held, rows) << a.name;
    }
}

// Scanning's arrangement holds every key a pupil with one switch can use,
// each once, and each of its own; never "tastiera" nor "scansione", which
// would leave the switch with nothing to do.
TEST(KeyPanel, ScanningHoldsEveryKeyButThoseThatWouldEndItOnce)
{
    std::map<int, int> seen;
    for (const auto row : arrangement(ArrangementId::scanning).rows) {
        for (const RowKey key : row) {
            ++seen[key.key];
        }
    }
    for (std::size_t i = 0; i < panel_keys().size(); ++i) {
        const std::string_view name = panel_keys()[i].name;
        const int expected = name == "tastiera" || name == "scansione" ? 0 : 1;
        EXPECT_EQ(seen[static_cast<int>(i)], expected) << name;
    }
}

bool overlap(ShownRect a, ShownRect b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(ShownRect inner, int width, int height)
{
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= width && inner.y + inner.height <= height;
}

enum class Placement { below, beside };

// The page's keys: 44 CSS pixels, a finger's width, 4 apart, on a phone down
// to 34 across. The window's: 10 mm, 40 pixels at 96 or 100 dots per inch.
constexpr int page_key = 44;
constexpr int page_gap = 4;
constexpr int page_narrow_key = 34;
const int window_key = min_key_pixels(96.0F);
const int window_gap = window_key_gap(window_key);

// Phones upright and on their side, tablets and whiteboards in CSS pixels,
// and the window on the screens of school PCs and whiteboards.
struct LayoutCase {
    int width;
    int height;
    PanelView view;
    bool window;
    ArrangementId arrangement;
    Placement placement;
    int picture_width;  // the picture as large as the keys leave room for
};

const LayoutCase layout_cases[] = {
    {390, 844, PanelView::shown, false, ArrangementId::narrow, Placement::below, 390},
    {360, 800, PanelView::shown, false, ArrangementId::narrow, Placement::below, 360},
    {375, 667, PanelView::shown, false, ArrangementId::narrow, Placement::below, 375},
    {844, 390, PanelView::shown, false, ArrangementId::wide, Placement::beside, 268},
    {800, 360, PanelView::shown, false, ArrangementId::narrow, Placement::beside, 320},
    {1024, 768, PanelView::shown, false, ArrangementId::wide, Placement::below, 640},
    {768, 1024, PanelView::shown, false, ArrangementId::wide, Placement::below, 768},
    {1920, 1080, PanelView::shown, false, ArrangementId::wide, Placement::beside, 1344},
    {1366, 768, PanelView::shown, false, ArrangementId::wide, Placement::beside, 790},
    {1280, 800, PanelView::shown, false, ArrangementId::wide, Placement::beside, 704},
    {390, 844, PanelView::toggle_only, false, ArrangementId::toggle_only, Placement::below, 390},
    {1024, 768, PanelView::toggle_only, false, ArrangementId::toggle_only, Placement::below, 896},
    {1920, 1080, PanelView::toggle_only, false, ArrangementId::toggle_only, Placement::beside, 1440},
    {1280, 1024, PanelView::shown, true, ArrangementId::wide, Placement::below, 1005},
    {1280, 960, PanelView::shown, true, ArrangementId::wide, Placement::below, 920},
    {1920, 1080, PanelView::shown, true, ArrangementId::wide, Placement::beside, 1380},
    {1366, 768, PanelView::shown, true, ArrangementId::wide, Placement::beside, 826},
    {1280, 800, PanelView::shown, true, ArrangementId::wide, Placement::beside, 740},
    {1600, 900, PanelView::shown, true, ArrangementId::wide, Placement::beside, 1060},
    {500, 1000, PanelView::shown, true, ArrangementId::narrow, Placement::below, 500},
};

ViewLayout case_layout(const LayoutCase& c)
{
    return c.window ? lay_out_view(c.width, c.height, c.view, window_key, window_gap)
                    : lay_out_view(c.width, c.height, c.view, page_key, page_gap, page_narrow_key);
}

std::string where(const LayoutCase& c)
{
    return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.window ? " window" : " page");
}

const ShownRect* placed_key(const ViewLayout& layout, int key)
{
    const auto found = std::find_if(layout.keys.begin(), layout.keys.end(),
                                    [key](const PlacedKey& placed) { return placed.key == key; });
    return found == layout.keys.end() ? nullptr : &found->rect;
}

TEST(KeyPanelLayout, PictureAndKeysNeverOverlapAndEveryKeyKeepsAFingersSize)
{
    for (const LayoutCase& c : layout_cases) {
        const ViewLayout layout = case_layout(c);
        const ShownRect picture = layout.picture;
        EXPECT_EQ(layout.arrangement, c.arrangement) << where(c);
        EXPECT_EQ(picture.width, c.picture_width) << where(c);
        EXPECT_GE(2 * picture.width, shown_rect(c.width, c.height).width) << where(c) << ": half the picture";
        EXPECT_EQ(shown_rect(picture.width, picture.height), (ShownRect{0, 0, picture.width, picture.height}))
            << where(c) << ": the picture keeps 4:3";
        EXPECT_TRUE(inside(picture, c.width, c.height)) << where(c);
        EXPECT_TRUE(inside(layout.panel, c.width, c.height)) << where(c);
        EXPECT_FALSE(overlap(picture, layout.panel)) << where(c);
        if (c.placement == Placement::below) {
            EXPECT_LE(picture.y + picture.height, layout.panel.y) << where(c);
        } else {
            EXPECT_LE(picture.x + picture.width, layout.panel.x) << where(c);
        }
        const auto expected_keys = c.view == PanelView::shown ? keyboard_key_count() : std::size_t{2};
        ASSERT_EQ(layout.keys.size(), expected_keys) << where(c);
        // On a phone upright the keys narrow, as its own keyboard's do; they
        // keep their height.
        const int least_width = c.window ? window_key : c.width < 480 ? page_narrow_key : page_key;
        const int least_height = c.window ? window_key : page_key;
        for (std::size_t i = 0; i < layout.keys.size(); ++i) {
            const ShownRect key = layout.keys[i].rect;
            const std::string_view name = panel_keys()[static_cast<std::size_t>(layout.keys[i].key)].name;
            EXPECT_GE(key.width, least_width) << where(c) << " " << name;
            EXPECT_GE(key.height, least_height) << where(c) << " " << name;
            EXPECT_TRUE(inside(key, c.width, c.height)) << where(c) << " " << name;
            EXPECT_FALSE(overlap(key, picture)) << where(c) << " " << name;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(key, layout.keys[j].rect)) << where(c) << " " << name;
            }
            // A touch in the middle of the key finds it.
            EXPECT_EQ(key_at(layout, key.x + key.width / 2, key.y + key.height / 2), layout.keys[i].key)
                << where(c) << " " << name;
        }
    }
}

// However the panel is arranged, each row of letters stands on one line, its
// keys side by side in the keyboard's order, no other key between them.
TEST(KeyPanelLayout, TheLettersKeepTheRowsOfAKeyboardAtEverySize)
{
    for (const LayoutCase& c : layout_cases) {
        if (c.view != PanelView::shown) {
            continue;
        }
        const ViewLayout layout = case_layout(c);
        for (const std::string_view letters : letter_rows) {
            const std::vector<int> keys = letter_keys(letters);
            const ShownRect* first = placed_key(layout, keys[0]);
            ASSERT_NE(first, nullptr) << where(c);
            for (std::size_t i = 1; i < keys.size(); ++i) {
                const ShownRect* previous = placed_key(layout, keys[i - 1]);
                const ShownRect* key = placed_key(layout, keys[i]);
                ASSERT_NE(key, nullptr) << where(c);
                EXPECT_EQ(key->y, first->y)
                    << where(c) << ": " << letters[i] << " left the row of " << letters;
                EXPECT_GT(key->x, previous->x) << where(c) << ": " << letters.substr(i - 1, 2);
                for (const PlacedKey& other : layout.keys) {
                    const bool between =
                        other.rect.y == first->y && other.rect.x > previous->x && other.rect.x < key->x;
                    EXPECT_FALSE(between) << where(c) << ": a key between " << letters.substr(i - 1, 2);
                }
            }
        }
    }
}

// In the window each label is drawn whole on its key: a single character at
// twice the font's size or more, a word as large as its key holds.
TEST(PanelImage, InTheWindowEveryLabelIsAsLargeAsItsKeyHolds)
{
    for (const LayoutCase& c : layout_cases) {
        if (!c.window) {
            continue;
        }
        const ViewLayout layout = case_layout(c);
        for (const PlacedKey& placed : layout.keys) {
            for (const PanelState state : {PanelState{}, PanelState{true, true, true, true}}) {
                const auto glyphs = label_glyphs(panel_label(placed.key, state));
                const auto characters = static_cast<int>(glyphs.size());
                const ShownRect key = placed.rect;
                const int scale = label_scale(key, glyphs.size());
                const std::string label(panel_label(placed.key, state));
                ASSERT_GE(characters, 1) << label;
                EXPECT_LE(characters * 8 * scale, key.width) << where(c) << " " << label;
                EXPECT_LE(2 * 8 * scale, key.height) << where(c) << " " << label;
                if (characters == 1) {
                    EXPECT_GE(8 * scale, 16) << where(c) << " " << label;
                }
                EXPECT_TRUE(characters * 8 * (scale + 1) > key.width || 2 * 8 * (scale + 1) > key.height)
                    << where(c) << " " << label << " could be drawn larger";
            }
        }
    }
}

// What the page reads of the keys: the same labels, names and kinds, with
// the labels of the keys that switch while they are on.
TEST(KeyPanel, ThePageReadsTheKeysAndTheirLayoutAsJson)
{
    const std::string description = panel_description_json();
    for (
        const std::string_view part : {
            R"({"label":"°","shiftedLabel":"°","onLabel":"°","name":"gradi","kind":"character","byte":248,)",
            R"({"label":"□ voce","shiftedLabel":"□ voce","onLabel":"■ voce","name":"voce","kind":"voice",)",
            R"("name":"ripeti","kind":"repeat")",
            R"("name":"ascolta","kind":"read_back")",
            R"("onLabel":"■ scansione","name":"scansione","kind":"scan")",
            R"({"label":"spazio","shiftedLabel":"spazio","onLabel":"spazio","name":"spazio","kind":"character","byte":32,)",
        }) {
        EXPECT_NE(description.find(part), std::string::npos) << part;
    }
    const ViewLayout layout = lay_out_view(390, 844, PanelView::shown, page_key, page_gap, page_narrow_key);
    const std::string json = view_layout_json(layout);
    EXPECT_NE(json.find(R"("arrangement":"narrow","unit":39,"unitWidth":39,"unitHeight":48,)"),
              std::string::npos)
        << json;
    std::string letters = "[";
    for (const int key : letter_keys(letter_rows[0])) {
        if (letters.size() > 1) {
            letters += ',';
        }
        letters += std::to_string(key);
    }
    EXPECT_NE(json.find(R"("rows":[)"), std::string::npos) << json;
    EXPECT_NE(json.find(letters + "]"), std::string::npos) << "the row of q to p, whole: " << json;
    EXPECT_NE(
        view_layout_json(lay_out_view(390, 844, PanelView::hidden, 44, 4)).find(R"("keys":[],"rows":[]})"),
        std::string::npos);
}

TEST(KeyPanelLayout, AHiddenPanelLeavesTheWholeOutputToThePicture)
{
    for (const auto& [width, height] : {std::pair{1280, 960}, {1000, 600}, {390, 844}}) {
        const ViewLayout layout = lay_out_view(width, height, PanelView::hidden, 44, 4);
        EXPECT_EQ(layout.picture, shown_rect(width, height));
        EXPECT_TRUE(layout.keys.empty());
        EXPECT_FALSE(key_at(layout, width / 2, height / 2));
    }
}

// The window's smallest size still holds every key, smaller than asked for,
// none over another or over the picture.
TEST(KeyPanelLayout, KeysShrinkOnAnOutputTooSmallForThem)
{
    const ViewLayout layout = lay_out_view(320, 240, PanelView::shown, 60, 6);
    ASSERT_EQ(layout.keys.size(), keyboard_key_count());
    EXPECT_GT(layout.picture.width, 0);
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        EXPECT_TRUE(inside(layout.keys[i].rect, 320, 240));
        EXPECT_FALSE(overlap(layout.keys[i].rect, layout.picture));
        EXPECT_GT(layout.keys[i].rect.width, 0);
    }
}

// Paints the panel of layout with look on an image of the whole output
// filled with a colour of no key, so that what the keys paint shows.
std::vector<std::uint32_t> painted_output(const ViewLayout& layout, const PanelLook& look, int width,
                                          int height)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    paint_panel(layout, look, {0, 0, width, height}, out.data());
    return out;
}

std::map<std::uint32_t, int> colours_in(const std::vector<std::uint32_t>& out, int width, ShownRect r)
{
    std::map<std::uint32_t, int> counts;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            ++counts[out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)]];
        }
    }
    return counts;
}

// A window made small (down to its least size, 320 x 240) still shows a
// picture whose text can be read: the keys shrink below a finger's size
// rather than leave the picture under half its width with no panel. Each
// single character still fits its key whole; a word too long for a key so
// small is cut at the key's edge, never drawn over its neighbour.
TEST(KeyPanelLayout, OnASmallWindowTheKeysShrinkBeforeThePictureDoes)
{
    const std::pair<int, int> outputs[] = {{320, 240}, {400, 300}, {480, 270}, {320, 480}};
    for (const auto& [width, height] : outputs) {
        const ViewLayout layout = lay_out_view(width, height, PanelView::shown, window_key, window_gap);
        const ShownRect picture = layout.picture;
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_GE(2 * picture.width, shown_rect(width, height).width) << where;
        ASSERT_EQ(layout.keys.size(), keyboard_key_count()) << where;
        const auto out = painted_output(layout, {}, width, height);
        std::vector<bool> in_a_key(out.size(), false);
        for (const PlacedKey& placed : layout.keys) {
            const ShownRect key = placed.rect;
            EXPECT_FALSE(overlap(key, picture)) << where << ": key " << placed.key << " over the picture";
            const auto glyphs = label_glyphs(panel_label(placed.key, {}));
            if (glyphs.size() == 1) {
                const int scale = label_scale(key, 1);
                EXPECT_LE(8 * scale, key.width) << where << ": key " << placed.key;
                EXPECT_LE(8 * scale, key.height) << where << ": key " << placed.key;
            }
            EXPECT_EQ(colours_in(out, width, key).count(0), 0U) << where << ": key " << placed.key;
            for (int y = key.y; y < key.y + key.height; ++y) {
                for (int x = key.x; x < key.x + key.width; ++x) {
                    in_a_key[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)] = true;
                }
            }
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_TRUE(in_a_key[i] || out[i] == 0) << where << ": painted outside every key at " << i;
        }
    }
}

TEST(KeyPanelLayout, WindowKeysAreTenMillimetresAndFortyPixels)
{
    EXPECT_EQ(min_key_pixels(96.0F), 40);
    EXPECT_EQ(min_key_pixels(100.0F), 40);
    EXPECT_EQ(min_key_pixels(192.0F), 76);
    EXPECT_EQ(min_key_pixels(300.0F), 119);
    EXPECT_EQ(min_key_pixels(0.0F), 40) << "an unknown density counts as 96 dots per inch";
    EXPECT_EQ(min_key_pixels(40.0F), 40) << "a whiteboard's coarse pixels still get 40";
}

TEST(PanelImage, KeysAreWhiteWithTheirLabelInTheBackgroundColour)
{
    const int width = 1280;
    const int height = 960;
    const ViewLayout layout = lay_out_view(width, height, PanelView::shown, window_key, window_gap);
    const std::uint32_t blue = argb(surface_palette(1)[0]);
    const int q = key_named("q");
    const PanelLook look{.background = 1, .shifted = true, .voice = true, .scanning = false, .pressed = q};
    const auto out = painted_output(layout, look, width, height);
    for (const PlacedKey& placed : layout.keys) {
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(placed.key)];
        Rgb face = white;
        if (key.kind == PanelKeyKind::shift || key.kind == PanelKeyKind::voice) {
            face = cyan;
        } else if (placed.key == q) {
            face = magenta;
        }
        const auto counts = colours_in(out, width, placed.rect);
        ASSERT_EQ(counts.size(), 2U) << key.name << ": a face and a label";
        ASSERT_TRUE(counts.contains(blue)) << key.name;
        EXPECT_GT(counts.at(argb(face)), counts.at(blue)) << key.name;
    }
    // The voice's key shows its square filled while the voice is on, empty
    // while it is off: more of its label is drawn.
    const ShownRect voice = *placed_key(layout, key_named("voce"));
    const auto off = painted_output(layout, {}, width, height);
    EXPECT_GT(colours_in(out, width, voice).at(blue), colours_in(off, width, voice).at(blue));
    EXPECT_EQ(colours_in(off, width, voice).count(argb(white)), 1U) << "off, the voice's key is white";
    // The letters show their capitals while Shift is on: the A key's label is
    // drawn as the glyph of "A".
    EXPECT_EQ(panel_label(key_named("a"), {.shifted = true}), "A");
    EXPECT_EQ(panel_label(key_named("a"), {}), "a");
    EXPECT_EQ(label_glyphs("A"), std::vector<Glyph>{font_glyphs.at('A')});
}

// Scanning's answer cells show the answers offered, as large as the cell
// holds; a cell with no answer is not drawn at all.
TEST(PanelImage, AnAnswerCellShowsItsAnswerAndAnEmptyOneNothing)
{
    const int width = 1600;
    const int height = 900;
    const ViewLayout layout = lay_out_view(width, height, PanelView::scanning, window_key, window_gap);
    const std::vector<std::string> answers{"TRIANGOLO", "90\u00B0"};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    paint_panel(layout, {}, {0, 0, width, height}, out.data(), answers);
    const std::uint32_t blue = argb(surface_palette(1)[0]);
    for (const std::string_view name : {"prima", "seconda"}) {
        const auto counts = colours_in(out, width, *placed_key(layout, key_named(name)));
        EXPECT_EQ(counts.size(), 2U) << name << ": a face and a label";
        EXPECT_TRUE(counts.contains(blue)) << name;
    }
    const auto blank = colours_in(out, width, *placed_key(layout, key_named("terza")));
    EXPECT_EQ(blank, (std::map<std::uint32_t, int>{{0, blank.begin()->second}})) << "nothing drawn";
    EXPECT_EQ(answer_label(panel_keys()[static_cast<std::size_t>(key_named("seconda"))], answers),
              "90\u00B0");
}

}  // namespace
}  // namespace pelixar

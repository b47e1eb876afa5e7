#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/argb_image.hpp"
#include "frontend/key_panel.hpp"
#include "frontend/panel_image.hpp"
#include "frontend/view_layout.hpp"
#include "screen/cp437.hpp"
#include "screen/palette.hpp"

namespace pelixar {
namespace {

int key_named(std::string_view name)
{
    const auto index = panel_key_named(name);
    EXPECT_TRUE(index) << "no key named " << name;
    return index.value_or(0);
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
        {"\u00B0", Key::character(248), Key::character(248)},
        {",", Key::character(','), Key::character(',')},
        {"*", Key::character('*'), Key::character('*')},
        {"-", Key::character('-'), Key::character('-')},
        {"spazio", Key::character(' '), Key::character(' ')},
        {"INVIO", Key::enter(), Key::enter()},
        {"cancella", Key::backspace(), Key::backspace()},
        {"maiuscole", std::nullopt, std::nullopt},
        {"tastiera", std::nullopt, std::nullopt},
        {"voce", std::nullopt, std::nullopt},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));

    ASSERT_EQ(cases.size(), panel_keys().size()) << "the table names every key once";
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
        EXPECT_EQ(key.name, key.label) << "a character key is named by its label";
    }
}

TEST(KeyPanel, BothArrangementsHoldEveryKeyOnceInRowsOfEqualWidth)
{
    for (const ArrangementId id : {ArrangementId::wide, ArrangementId::narrow}) {
        const Arrangement& a = arrangement(id);
        std::map<int, int> seen;
        for (const auto row : a.rows) {
            int units = 0;
            for (const RowKey key : row) {
                ++seen[key.key];
                units += key.units;
            }
            EXPECT_EQ(units, a.columns) << a.name;
        }
        EXPECT_EQ(seen.size(), panel_keys().size()) << a.name;
        for (const auto& [key, count] : seen) {
            EXPECT_EQ(count, 1) << a.name << ": " << panel_keys()[static_cast<std::size_t>(key)].name;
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

bool overlap(ShownRect a, ShownRect b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(ShownRect inner, int width, int height)
{
    return inner.x >= 0 && inner.y >= 0 && inner.x + inner.width <= width && inner.y + inner.height <= height;
}

enum class Placement { below, beside };

// Phones upright and on their side, a tablet and a whiteboard in CSS pixels
// with the page's 44-pixel keys, and window outputs with keys of 7 mm at 96
// dots per inch.
struct LayoutCase {
    int width;
    int height;
    PanelView view;
    int min_key;
    int gap;
    ArrangementId arrangement;
    Placement placement;
    int picture_width;  // the picture as large as the keys leave room for
};

constexpr int window_key = 27;
constexpr int window_gap = 3;

constexpr LayoutCase layout_cases[] = {
    {390, 844, PanelView::shown, 44, 4, ArrangementId::narrow, Placement::below, 390},
    {844, 390, PanelView::shown, 44, 4, ArrangementId::narrow, Placement::beside, 460},
    {1024, 768, PanelView::shown, 44, 4, ArrangementId::wide, Placement::below, 704},
    {768, 1024, PanelView::shown, 44, 4, ArrangementId::wide, Placement::below, 768},
    {1920, 1080, PanelView::shown, 44, 4, ArrangementId::narrow, Placement::beside, 1440},
    {390, 844, PanelView::toggle_only, 44, 4, ArrangementId::toggle_only, Placement::below, 390},
    {1024, 768, PanelView::toggle_only, 44, 4, ArrangementId::toggle_only, Placement::below, 896},
    {1920, 1080, PanelView::toggle_only, 44, 4, ArrangementId::toggle_only, Placement::beside, 1440},
    {1280, 960, PanelView::shown, window_key, window_gap, ArrangementId::wide, Placement::below, 1080},
    {1600, 900, PanelView::shown, window_key, window_gap, ArrangementId::narrow, Placement::beside, 1200},
};

TEST(KeyPanelLayout, PictureAndKeysNeverOverlapAndEveryKeyKeepsAFingersSize)
{
    for (const LayoutCase& c : layout_cases) {
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        const ViewLayout layout = lay_out_view(c.width, c.height, c.view, c.min_key, c.gap);
        const ShownRect picture = layout.picture;
        EXPECT_EQ(layout.arrangement, c.arrangement) << where;
        EXPECT_EQ(picture.width, c.picture_width) << where;
        EXPECT_EQ(shown_rect(picture.width, picture.height), (ShownRect{0, 0, picture.width, picture.height}))
            << where << ": the picture keeps 4:3";
        EXPECT_TRUE(inside(picture, c.width, c.height)) << where;
        EXPECT_TRUE(inside(layout.panel, c.width, c.height)) << where;
        EXPECT_FALSE(overlap(picture, layout.panel)) << where;
        if (c.placement == Placement::below) {
            EXPECT_LE(picture.y + picture.height, layout.panel.y) << where;
        } else {
            EXPECT_LE(picture.x + picture.width, layout.panel.x) << where;
        }
        const auto expected_keys = c.view == PanelView::shown ? panel_keys().size() : std::size_t{2};
        ASSERT_EQ(layout.keys.size(), expected_keys) << where;
        for (std::size_t i = 0; i < layout.keys.size(); ++i) {
            const ShownRect key = layout.keys[i].rect;
            const std::string_view name = panel_keys()[static_cast<std::size_t>(layout.keys[i].key)].name;
            EXPECT_GE(key.width, c.min_key) << where << " " << name;
            EXPECT_GE(key.height, c.min_key) << where << " " << name;
            EXPECT_TRUE(inside(key, c.width, c.height)) << where << " " << name;
            EXPECT_FALSE(overlap(key, picture)) << where << " " << name;
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(overlap(key, layout.keys[j].rect)) << where << " " << name;
            }
            // A touch in the middle of the key finds it.
            EXPECT_EQ(key_at(layout, key.x + key.width / 2, key.y + key.height / 2), layout.keys[i].key)
                << where << " " << name;
        }
    }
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
    ASSERT_EQ(layout.keys.size(), panel_keys().size());
    EXPECT_GT(layout.picture.width, 0);
    for (std::size_t i = 0; i < layout.keys.size(); ++i) {
        EXPECT_TRUE(inside(layout.keys[i].rect, 320, 240));
        EXPECT_FALSE(overlap(layout.keys[i].rect, layout.picture));
        EXPECT_GT(layout.keys[i].rect.width, 0);
    }
}

// A window made small (down to its least size, 320 x 240) still shows a
// picture whose text can be read: the keys shrink below a finger's size
// rather than leave the picture under half its width with no panel, and
// every label still fits inside its key.
TEST(KeyPanelLayout, OnASmallWindowTheKeysShrinkBeforeThePictureDoes)
{
    const int min_key = min_key_pixels(96.0F);
    const std::pair<int, int> outputs[] = {{320, 240}, {400, 300}, {480, 270}, {320, 480}};
    for (const auto& [width, height] : outputs) {
        const ViewLayout layout =
            lay_out_view(width, height, PanelView::shown, min_key, window_key_gap(min_key));
        const ShownRect picture = layout.picture;
        const std::string where = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_GE(2 * picture.width, shown_rect(width, height).width) << where;
        ASSERT_FALSE(layout.keys.empty()) << where;
        for (const PlacedKey& placed : layout.keys) {
            const ShownRect key = placed.rect;
            EXPECT_FALSE(overlap(key, picture)) << where << ": key " << placed.key << " over the picture";
            const std::string label = panel_label(placed.key, false);
            const int scale = label_scale(key, label.size());
            EXPECT_LE(static_cast<int>(label.size()) * 8 * scale, key.width)
                << where << ": key " << placed.key;
            EXPECT_LE(8 * scale, key.height) << where << ": key " << placed.key;
        }
    }
}

TEST(KeyPanelLayout, WindowKeysAreSevenMillimetres)
{
    EXPECT_EQ(min_key_pixels(96.0F), 27);
    EXPECT_EQ(min_key_pixels(192.0F), 53);
    EXPECT_EQ(min_key_pixels(0.0F), 27) << "an unknown density counts as 96 dots per inch";
    EXPECT_EQ(min_key_pixels(40.0F), 24) << "a whiteboard's coarse pixels still get 24";
}

// Each label is drawn whole on its key, at its smallest size in the window.
TEST(PanelImage, EveryLabelFitsItsKeyInTheLessonsFont)
{
    const ViewLayout layout = lay_out_view(1280, 960, PanelView::shown, window_key, window_gap);
    for (const PlacedKey& placed : layout.keys) {
        for (const bool shifted : {false, true}) {
            const std::string label = panel_label(placed.key, shifted);
            const int scale = label_scale(placed.rect, label.size());
            EXPECT_LE(static_cast<int>(label.size()) * 8 * scale, placed.rect.width) << label;
            EXPECT_LE(8 * scale, placed.rect.height) << label;
        }
    }
}

TEST(PanelImage, KeysAreWhiteWithTheirLabelInTheBackgroundColour)
{
    const ViewLayout layout = lay_out_view(1280, 960, PanelView::shown, window_key, window_gap);
    const ShownRect box = layout.panel;
    const std::uint32_t blue = argb(surface_palette(1)[0]);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height),
                                   blue);
    const int shift = key_named("maiuscole");
    paint_panel(layout, {1, true, key_named("q")}, box, out.data());
    const auto colours_in = [&](ShownRect r) {
        std::map<std::uint32_t, int> counts;
        for (int y = r.y; y < r.y + r.height; ++y) {
            for (int x = r.x; x < r.x + r.width; ++x) {
                ++counts[out[static_cast<std::size_t>(y - box.y) * static_cast<std::size_t>(box.width) +
                             static_cast<std::size_t>(x - box.x)]];
            }
        }
        return counts;
    };
    for (const PlacedKey& placed : layout.keys) {
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(placed.key)];
        Rgb face = white;
        if (placed.key == shift) {
            face = cyan;
        } else if (placed.key == key_named("q")) {
            face = magenta;
        }
        const auto counts = colours_in(placed.rect);
        const int label_pixels = counts.contains(blue) ? counts.at(blue) : 0;
        EXPECT_EQ(counts.size(), key.label.empty() ? 1U : 2U) << key.name;
        EXPECT_GT(counts.at(argb(face)), label_pixels) << key.name;
        EXPECT_EQ(label_pixels > 0, !key.label.empty()) << key.name;
    }
    // The letters show their capitals while Shift is on: the A key's label is
    // drawn as the glyph of "A".
    EXPECT_EQ(panel_label(key_named("a"), true), "A");
    EXPECT_EQ(panel_label(key_named("a"), false), "a");
    // The gaps keep the colour painted under them.
    EXPECT_EQ(out[0], blue);
}

}  // namespace
}  // namespace pelixar

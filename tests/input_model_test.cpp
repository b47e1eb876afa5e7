#include "view/input_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "view/key_panel.hpp"

namespace pelixar {
namespace {

constexpr KeyModifiers no_modifiers{};
// The first field is Alt and the second is Shift, as the checks using this and shift_held show.
constexpr KeyModifiers alt_held{true, false};

// Empties the queue as it reads, so a second call in the same test sees only keys queued since the
// first. An empty result therefore means that nothing was typed in between.
std::vector<Key> taken_keys(InputModel& model)
{
    std::vector<Key> keys;
    while (const auto key = model.take_key()) {
        keys.push_back(*key);
    }
    return keys;
}

InputKey keypad(char digit)
{
    // Counts up from keypad_0, so '4' gives the enumerator four places after it. This needs the
    // ten keypad enumerators to stay consecutive and in order, and a digit from '0' to '9'.
    return static_cast<InputKey>(static_cast<int>(InputKey::keypad_0) + (digit - '0'));
}

// Alt held, the digits typed on the keypad, Alt released.
InputAnswer type_alt_number(InputModel& model, std::string_view digits, InputTime now = 0)
{
    // Alt goes down before any digit, since a keypad digit without Alt is left to come as ordinary
    // text.
    model.key_down(InputKey::alt, alt_held, false, now);
    for (const char digit : digits) {
        EXPECT_TRUE(model.key_down(keypad(digit), alt_held, false, now).taken) << digits;
        model.key_up(keypad(digit), now);
    }
    // The number becomes a key only on this release, so its answer is the one worth returning. The
    // answers to the digits only have to say that they were taken.
    return model.key_up(InputKey::alt, now);
}

// An unknown name fails the test but lets it run on with key 0, so a later failure in the same
// test may only be a result of this one.
int key_named(std::string_view name)
{
    const auto index = panel_key_named(name);
    EXPECT_TRUE(index) << "no key named " << name;
    return index.value_or(0);
}

// The middle of a key of the layout.
struct Point {
    int x = 0;
    int y = 0;
};

// Searches the layout last given to the model, so a key absent from the current view is reported
// as not shown. Halves round down: a key at x 10 with width 27 gives 10 + 13 = 23, still inside
// the key.
Point centre_of(const InputModel& model, std::string_view name)
{
    for (const PlacedKey& placed : model.layout().keys) {
        if (placed.key == key_named(name)) {
            return {placed.rect.x + placed.rect.width / 2, placed.rect.y + placed.rect.height / 2};
        }
    }
    ADD_FAILURE() << name << " is not shown";
    return {};
}

// A window's model with its panel shown on a wide output.
InputModel window_with_panel()
{
    InputModel model;
    // The panel is shown before the layout is made, because panel_view() decides which keys the
    // layout holds.
    model.show_panel(true, 0);
    model.set_layout(lay_out_view(1600, 900, model.panel_view(), 27, 3));
    return model;
}

InputAnswer tap(InputModel& model, std::string_view name, InputTime now = 0)
{
    const Point at = centre_of(model, name);
    InputAnswer answer = model.pointer_down(at.x, at.y, PointerKind::mouse, now);
    // Adds the release's answer to the press's, so a caller can check a flag or a key count
    // without knowing which half of the tap produced it.
    answer += model.pointer_up(now);
    return answer;
}

TEST(InputModelAltNumber, LeadingZeroIsWindows1252AndOtherwiseCodePage437)
{
    struct Case {
        std::string_view digits;
        std::optional<std::uint8_t> byte;
    };
    // The expected byte is in code page 437 however the number was typed. "0233" is é in
    // Windows-1252, which is 130 in code page 437, so it gives the same byte as "130" typed
    // without the zero.
    const Case cases[] = {
        {"248", 248},   // "°" in code page 437
        {"0176", 248},  // "°" in Windows-1252, typed as its code page 437 byte
        {"65", 'A'},
        {"065", 'A'},
        {"0233", 130},           // "é"
        {"130", 130},            // "é" in code page 437
        {"0131", 159},           // "ƒ", one of Windows-1252's own codes over 127
        {"0128", std::nullopt},  // "€": code page 437 has none
        {"0129", std::nullopt},  // unassigned in Windows-1252
        {"0215", std::nullopt},  // "×": code page 437 has none
        {"1", 1},                // "☺", a character of code page 437
        {"01", std::nullopt},    // a control character of Windows-1252, never typed text
        {"255", 255},
        {"256", std::nullopt},
        {"0256", std::nullopt},
        {"0300", std::nullopt},
        {"1000", std::nullopt},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"00248", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alt_number_byte(c.digits), c.byte) << c.digits;
        // Each number is tried twice, straight through alt_number_byte and then as real key
        // events. The fresh model keeps a rejected number from leaving digits behind for the next
        // case.
        InputModel model;
        const InputAnswer answer = type_alt_number(model, c.digits);
        const std::vector<Key> expected =
            c.byte ? std::vector<Key>{Key::character(*c.byte)} : std::vector<Key>{};
        EXPECT_EQ(taken_keys(model), expected) << c.digits;
        EXPECT_EQ(answer.keys, c.byte ? 1 : 0) << c.digits;
        // Alt released with no digits is an ordinary Alt, the browser's own.
        EXPECT_EQ(answer.taken, !c.digits.empty()) << c.digits;
    }
}

TEST(InputModelAltNumber, TheSystemsOwnTextForTheNumberIsDropped)
{
    InputModel model;
    model.key_down(InputKey::alt, alt_held, false, 0);
    model.key_down(InputKey::keypad_2, alt_held, false, 0);
    // The digit's own text while Alt is held.
    EXPECT_EQ(model.text("2", 0).keys, 0);
    // The digits go down with no key_up between them, so the number is built from presses alone:
    // 2, 4, 8 make 248.
    model.key_down(InputKey::keypad_4, alt_held, false, 0);
    model.key_down(InputKey::keypad_8, alt_held, false, 0);
    // A held digit's repeat adds no digit.
    model.key_down(InputKey::keypad_8, alt_held, true, 0);
    model.key_up(InputKey::alt, 0);
    // The character the system types itself for the same number.
    EXPECT_EQ(model.text("\u00B0", 0).keys, 0);
    // Exactly one key is queued although the number arrived twice, once from the Alt release and
    // once as the system's text. Without the dropping, the degree sign would be typed double.
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::character(248)});
    // The next key's text counts again.
    model.key_down(InputKey::other, no_modifiers, false, 0);
    EXPECT_EQ(model.text("a", 0).keys, 1);
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::character('a')});
}

TEST(InputModelAltNumber, LosingTheFocusForgetsTheDigits)
{
    InputModel model;
    model.key_down(InputKey::alt, alt_held, false, 0);
    model.key_down(InputKey::keypad_6, alt_held, false, 0);
    // After this the later Alt release acts like one with no digits: it is not taken, and the 6
    // typed before the focus went is not queued.
    model.focus_lost(0);
    EXPECT_FALSE(model.key_up(InputKey::alt, 0).taken);
    EXPECT_TRUE(taken_keys(model).empty());
}

TEST(InputModelKeys, WhatEachPhysicalKeyDoes)
{
    // The one effect expected beside queued keys. The value type also covers cases where nothing
    // happens at all, such as a held Alt+Enter, whose key list is empty.
    enum class Does { type, full_screen, voice, repeat };
    struct Case {
        const char* what;
        InputKey key;
        KeyModifiers modifiers;
        bool repeat;
        std::vector<Key> keys;
        Does does = Does::type;
        // Whether the model claims the event. A claimed key need not do anything: a held F11 is
        // taken, yet must not switch the screen again.
        bool taken = true;
    };
    // Enter and Backspace act again on every repeat, while full screen, voice and repeat act only
    // on the first press. Otherwise holding F11 would flip the screen back and forth.
    const Case cases[] = {
        {"Enter", InputKey::enter, no_modifiers, false, {Key::enter()}},
        {"Enter held", InputKey::enter, no_modifiers, true, {Key::enter()}},
        {"Alt+Enter", InputKey::enter, alt_held, false, {}, Does::full_screen},
        {"Alt+Enter held", InputKey::enter, alt_held, true, {}},
        {"Backspace", InputKey::backspace, no_modifiers, false, {Key::backspace()}},
        {"Backspace held", InputKey::backspace, no_modifiers, true, {Key::backspace()}},
        {"F11", InputKey::f11, no_modifiers, false, {}, Does::full_screen},
        {"F11 held", InputKey::f11, no_modifiers, true, {}},
        {"F2", InputKey::f2, no_modifiers, false, {}, Does::voice},
        {"F2 held", InputKey::f2, no_modifiers, true, {}},
        {"F3", InputKey::f3, no_modifiers, false, {}, Does::repeat},
        {"F3 held", InputKey::f3, no_modifiers, true, {}},
        // Their text comes apart, as text.
        {"a letter", InputKey::other, no_modifiers, false, {}, Does::type, false},
        {"a keypad digit without Alt", InputKey::keypad_5, no_modifiers, false, {}, Does::type, false},
    };
    for (const Case& c : cases) {
        InputModel model;
        const InputAnswer answer = model.key_down(c.key, c.modifiers, c.repeat, 0);
        EXPECT_EQ(taken_keys(model), c.keys) << c.what;
        EXPECT_EQ(answer.keys, static_cast<int>(c.keys.size())) << c.what;
        EXPECT_EQ(answer.full_screen, c.does == Does::full_screen) << c.what;
        EXPECT_EQ(answer.voice, c.does == Does::voice) << c.what;
        EXPECT_EQ(answer.repeat, c.does == Does::repeat) << c.what;
        EXPECT_EQ(answer.taken, c.taken) << c.what;
    }
}

TEST(InputModelKeys, TypedTextBecomesCodePage437Bytes)
{
    InputModel model;
    // Seven characters go in and five keys come out: the euro sign has no code page 437 byte, and
    // the tab is not typed text. The degree sign becomes 248 and è becomes 138.
    EXPECT_EQ(model.text("90\u00B0 \u00E8\u20AC\t", 0).keys, 5);
    EXPECT_EQ(taken_keys(model),
              (std::vector<Key>{Key::character('9'), Key::character('0'), Key::character(248),
                                Key::character(' '), Key::character(138)}));
}

TEST(InputModelKeys, KeysBeforeTheLessonIsReadyWaitInOrder)
{
    // Everything typed before the lesson's first wait for a key.
    InputModel model;
    // The five keys arrive by three routes, as text, as key events and as an Alt number, and must
    // share one queue. A separate queue for each route would lose the order between them.
    model.text("r", 0);
    model.key_down(InputKey::enter, no_modifiers, false, 1);
    type_alt_number(model, "0176", 2);
    model.key_down(InputKey::backspace, no_modifiers, false, 3);
    model.text("9", 4);
    EXPECT_EQ(model.queued_keys(), 5);
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('r'), Key::enter(), Key::character(248),
                                                   Key::backspace(), Key::character('9')}));
    // A new run does not read the keys left from the one before.
    model.text("x", 5);
    // Without this call the next take_key would return the 'x'.
    model.forget_keys();
    EXPECT_EQ(model.take_key(), std::nullopt);
}

TEST(InputModelBlink, TheCursorBlinksAndStaysLitWhileThePupilTypes)
{
    // The second argument is the starting time, and the blink is counted from it: lit from 1000 up
    // to 1000 + period, dark for the next period, then lit again.
    InputModel model({}, 1000);
    const InputTime period = InputModel::blink_period_ms;
    EXPECT_TRUE(model.cursor_lit(1000));
    EXPECT_TRUE(model.cursor_lit(1000 + period - 1));
    EXPECT_FALSE(model.cursor_lit(1000 + period));
    EXPECT_TRUE(model.cursor_lit(1000 + 2 * period));
    // next_wake gives the absolute time of the next change, not a delay from the time passed in.
    EXPECT_EQ(model.next_wake(1000), 1000 + period);
    EXPECT_EQ(model.next_wake(1000 + period + 10), 1000 + 2 * period);
    // A key typed while the cursor is dark lights it for a whole period.
    model.text("a", 1000 + period + 10);
    EXPECT_TRUE(model.cursor_lit(1000 + period + 10));
    EXPECT_TRUE(model.cursor_lit(1000 + 2 * period + 9));
    EXPECT_FALSE(model.cursor_lit(1000 + 2 * period + 10));
    EXPECT_EQ(model.next_wake(1000 + period + 10), 1000 + 2 * period + 10);
}

TEST(InputModelPanel, KeysTypeTheirBytesAndShiftHoldsForOneLetter)
{
    InputModel model = window_with_panel();
    tap(model, "9");
    tap(model, "gradi");
    // Shift types nothing by itself, so the answer reports only a changed look. The next letter
    // comes out as 'R' and uses Shift up, and the same key tapped again gives 'r'.
    EXPECT_TRUE(tap(model, "maiuscole").look);
    EXPECT_TRUE(model.shifted());
    tap(model, "r");
    EXPECT_FALSE(model.shifted());
    tap(model, "r");
    tap(model, "spazio");
    tap(model, "INVIO");
    tap(model, "cancella");
    EXPECT_EQ(taken_keys(model),
              (std::vector<Key>{Key::character('9'), Key::character(248), Key::character('R'),
                                Key::character('r'), Key::character(' '), Key::enter(), Key::backspace()}));
}

TEST(InputModelPanel, APressedKeyIsShownUntilLetGo)
{
    InputModel model = window_with_panel();
    const Point at = centre_of(model, "q");
    const InputAnswer down = model.pointer_down(at.x, at.y, PointerKind::touch, 0);
    EXPECT_TRUE(down.taken);
    EXPECT_TRUE(down.look);
    EXPECT_EQ(model.pressed(), key_named("q"));
    // One pixel to the side stays within the key, so nothing has to be redrawn and the key remains
    // pressed.
    EXPECT_FALSE(model.pointer_move(at.x + 1, at.y, 10).look) << "still on the key";
    EXPECT_TRUE(model.pointer_up(20).look);
    EXPECT_EQ(model.pressed(), std::nullopt);
    // Pressed with no pointer, a key is let go at once.
    const InputAnswer clicked = model.press_panel_key(key_named("w"), 30);
    EXPECT_TRUE(clicked.taken);
    EXPECT_EQ(model.pressed(), std::nullopt);
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('q'), Key::character('w')}));
    // Both ends just outside the panel's range, -1 and the number of keys, are refused without
    // typing.
    EXPECT_FALSE(model.press_panel_key(-1, 40).taken);
    EXPECT_FALSE(model.press_panel_key(static_cast<int>(panel_keys().size()), 40).taken);
}

TEST(InputModelPanel, AHeldBackspaceRepeatsUntilReleased)
{
    const InputTime delay = InputModel::repeat_delay_ms;
    const InputTime period = InputModel::repeat_period_ms;
    InputModel model = window_with_panel();
    const Point at = centre_of(model, "cancella");
    // The press itself types the first Backspace. The next is due after the longer-named wait,
    // repeat_delay_ms, and those after it every repeat_period_ms, which makes three by 1000 +
    // delay + period.
    EXPECT_EQ(model.pointer_down(at.x, at.y, PointerKind::touch, 1000).keys, 1);
    EXPECT_EQ(model.next_wake(1000), 1000 + delay);
    EXPECT_EQ(model.wake(1000 + delay - 1).keys, 0);
    EXPECT_EQ(model.wake(1000 + delay).keys, 1);
    EXPECT_EQ(model.next_wake(1000 + delay), 1000 + delay + period);
    EXPECT_EQ(model.wake(1000 + delay + period).keys, 1);
    model.pointer_up(1000 + delay + period + 1);
    // This is when the third repeat would have been due had the key still been held.
    EXPECT_EQ(model.wake(1000 + delay + 2 * period).keys, 0);
    EXPECT_EQ(taken_keys(model), std::vector<Key>(3, Key::backspace()));
    // Released, only the blink wakes the model.
    EXPECT_EQ(model.next_wake(2000), 1000 + delay + period + InputModel::blink_period_ms);
}

TEST(InputModelPanel, APointerThatSlidesOffAKeyLetsItGo)
{
    InputModel model = window_with_panel();
    const Point backspace = centre_of(model, "cancella");
    const Point enter = centre_of(model, "INVIO");
    model.pointer_down(backspace.x, backspace.y, PointerKind::touch, 0);
    // Leaving the key counts as letting it go, even though the pointer is still down. The wake
    // below falls exactly when the first repeat would have been due.
    EXPECT_TRUE(model.pointer_move(enter.x, enter.y, 100).look);
    EXPECT_EQ(model.pressed(), std::nullopt);
    EXPECT_EQ(model.wake(InputModel::repeat_delay_ms).keys, 0) << "no repeat once let go";
    model.pointer_up(600);
    // Nor does the key it slid onto type.
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::backspace()});
}

TEST(InputModelPanel, APhysicalKeyHidesTheShownPanelAndStillTypes)
{
    InputModel model = window_with_panel();
    // Shift is set first so that the test can show it does not survive the hiding and alter a
    // letter typed after the panel comes back.
    tap(model, "maiuscole");
    const InputAnswer answer = model.key_down(InputKey::enter, no_modifiers, false, 0);
    EXPECT_TRUE(answer.panel);
    EXPECT_FALSE(model.panel_shown());
    EXPECT_EQ(model.panel_view(), PanelView::hidden);
    EXPECT_FALSE(model.shifted()) << "Shift goes with the panel";
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::enter()});
    // With the panel hidden a key changes nothing of the view.
    EXPECT_FALSE(model.key_down(InputKey::other, no_modifiers, false, 0).panel);
}

TEST(InputModelPanel, WhichPointerShowsTheHiddenPanel)
{
    struct Case {
        const char* what;
        InputSettings settings;
        std::vector<PointerKind> presses;
        std::vector<bool> shows;  // after each press, hiding it again between presses
    };
    // With every_press, clicks and touches alike show the panel each time. With first_touch a
    // click never does, and a touch does so once: the second touch in the page case leaves the
    // panel hidden.
    const InputSettings window{PanelView::hidden, PointerShowsPanel::every_press};
    const InputSettings page{PanelView::toggle_only, PointerShowsPanel::first_touch};
    const Case cases[] = {
        {"window, clicks", window, {PointerKind::mouse, PointerKind::mouse}, {true, true}},
        {"window, touches", window, {PointerKind::touch, PointerKind::touch}, {true, true}},
        {"page, clicks", page, {PointerKind::mouse, PointerKind::mouse}, {false, false}},
        {"page, touches", page, {PointerKind::touch, PointerKind::touch}, {true, false}},
    };
    for (const Case& c : cases) {
        InputModel model(c.settings);
        model.set_layout(lay_out_view(1600, 900, model.panel_view(), 27, 3));
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            // A point far from any key: the picture's corner.
            const InputAnswer answer = model.pointer_down(1, 1, c.presses[i], 0);
            model.pointer_up(0);
            EXPECT_EQ(model.panel_shown(), c.shows[i]) << c.what << ", press " << i;
            EXPECT_EQ(answer.panel, c.shows[i]) << c.what << ", press " << i;
            // A press that only brings up the panel is not claimed and types nothing.
            EXPECT_FALSE(answer.taken) << c.what;
            // Puts the panel away so that the next press meets the same hidden panel. Otherwise
            // the second result would only repeat the first.
            model.show_panel(false, 0);
        }
        EXPECT_TRUE(taken_keys(model).empty()) << c.what;
    }
}

TEST(InputModelPanel, TheKeyboardAndVoiceKeys)
{
    InputModel model({PanelView::toggle_only, PointerShowsPanel::first_touch});
    model.set_layout(lay_out_view(1024, 768, model.panel_view(), 44, 4));
    // The page shows the keyboard key while the panel is hidden.
    const InputAnswer shown = tap(model, "tastiera");
    EXPECT_TRUE(shown.panel);
    EXPECT_TRUE(model.panel_shown());
    // The view changed from the lone keyboard key to the full panel, so the layout is made again.
    // Without it "voce" would not be found.
    model.set_layout(lay_out_view(1024, 768, model.panel_view(), 44, 4));
    EXPECT_TRUE(tap(model, "voce").voice);
    EXPECT_TRUE(model.panel_shown());
    EXPECT_TRUE(tap(model, "tastiera").panel);
    EXPECT_FALSE(model.panel_shown());
    // Hiding goes back to the view the settings named, toggle_only here, so the keyboard key stays
    // within reach.
    EXPECT_EQ(model.panel_view(), PanelView::toggle_only);
    EXPECT_TRUE(taken_keys(model).empty());
}

}  // namespace
}  // namespace pelixar

namespace pelixar {
namespace {

constexpr KeyModifiers shift_held{false, true};

// The name a key is known by.
std::string_view name_of(int key)
{
    return panel_keys()[static_cast<std::size_t>(key)].name;
}

// Lays the model's panel out on a wide output, as a frontend does after an
// answer that shows it.
void lay_out(InputModel& model)
{
    model.set_layout(lay_out_view(1600, 900, model.panel_view(), 27, 3));
}

// Throws when the key is missing, since a reference has to refer to something. The exception ends
// the test as failed, where centre_of records a failure and goes on.
const PlacedKey& placed(const InputModel& model, int key)
{
    for (const PlacedKey& k : model.layout().keys) {
        if (k.key == key) {
            return k;
        }
    }
    throw std::logic_error("the key is not shown");
}

TEST(InputModelFocus, TabShowsTheHiddenPanelAndGoesThroughEveryKeyInSeeingOrder)
{
    InputModel model;
    const InputAnswer first = model.key_down(InputKey::tab, no_modifiers, false, 0);
    EXPECT_TRUE(first.taken);
    EXPECT_TRUE(first.panel);
    EXPECT_TRUE(model.panel_shown());
    lay_out(model);
    std::vector<int> reached;
    while (const auto focused = model.focused()) {
        reached.push_back(*focused);
        const InputAnswer answer = model.key_down(InputKey::tab, no_modifiers, false, 0);
        EXPECT_TRUE(answer.taken);
        EXPECT_TRUE(answer.focus);
        EXPECT_FALSE(answer.panel) << "Tab never hides the panel";
        ASSERT_LE(reached.size(), panel_keys().size());
    }
    EXPECT_TRUE(model.panel_shown());
    ASSERT_EQ(reached.size(), model.layout().keys.size()) << "every key shown, each once";
    for (std::size_t i = 1; i < reached.size(); ++i) {
        const ShownRect before = placed(model, reached[i - 1]).rect;
        const ShownRect now = placed(model, reached[i]).rect;
        EXPECT_TRUE(now.y > before.y || (now.y == before.y && now.x > before.x))
            << name_of(reached[i - 1]) << " then " << name_of(reached[i]);
    }
    // Shift+Tab from the typing field goes to the last key, and back.
    model.key_down(InputKey::modifier, shift_held, false, 0);
    model.key_down(InputKey::tab, shift_held, false, 0);
    EXPECT_EQ(model.focused(), reached.back());
    model.key_down(InputKey::tab, shift_held, false, 0);
    EXPECT_EQ(model.focused(), reached[reached.size() - 2]);
    // Shift+Tab from the first key goes back to the typing field, not round
    // to the last key.
    model.key_down(InputKey::escape, no_modifiers, false, 0);
    model.key_down(InputKey::tab, no_modifiers, false, 0);
    ASSERT_EQ(model.focused(), reached.front());
    const InputAnswer back = model.key_down(InputKey::tab, shift_held, false, 0);
    EXPECT_TRUE(back.focus);
    EXPECT_EQ(model.focused(), std::nullopt);
    EXPECT_TRUE(model.panel_shown());
    EXPECT_TRUE(taken_keys(model).empty());
}

TEST(InputModelFocus, EnterAndSpacePressTheFocusedKeyEscapeAndTypingLeaveIt)
{
    InputModel model;
    model.key_down(InputKey::tab, no_modifiers, false, 0);
    lay_out(model);
    while (model.focused() != key_named("q")) {
        model.key_down(InputKey::tab, no_modifiers, false, 0);
        // An empty focus also differs from "q", so without this check the loop would carry on past
        // the end of the panel.
        ASSERT_TRUE(model.focused()) << "q is never reached";
    }
    // With a key focused, Enter presses that key rather than typing itself: each of these two
    // lines queues a 'q', and no Enter reaches the queue.
    EXPECT_TRUE(model.key_down(InputKey::enter, no_modifiers, false, 0).taken);
    EXPECT_TRUE(model.key_down(InputKey::space, no_modifiers, false, 0).taken);
    // The text of Space itself is not typed.
    EXPECT_EQ(model.text(" ", 0).keys, 0);
    EXPECT_TRUE(model.key_up(InputKey::space, 0).taken);
    // A held Enter presses once.
    EXPECT_EQ(model.key_down(InputKey::enter, no_modifiers, true, 0).keys, 0);
    EXPECT_EQ(model.focused(), key_named("q"));
    EXPECT_TRUE(model.panel_shown());
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('q'), Key::character('q')}));

    const InputAnswer escape = model.key_down(InputKey::escape, no_modifiers, false, 0);
    EXPECT_TRUE(escape.taken);
    EXPECT_TRUE(escape.focus);
    EXPECT_EQ(model.focused(), std::nullopt);
    EXPECT_TRUE(model.panel_shown()) << "Escape only takes the focus back";

    // A letter typed on the keyboard takes the focus back and goes to the tutor.
    model.key_down(InputKey::tab, no_modifiers, false, 0);
    const InputAnswer letter = model.key_down(InputKey::other, no_modifiers, false, 0);
    EXPECT_TRUE(letter.focus);
    // Left unclaimed so that the letter's text still arrives through text(), which is what queues
    // it.
    EXPECT_FALSE(letter.taken);
    EXPECT_EQ(model.focused(), std::nullopt);
    EXPECT_EQ(model.text("a", 0).keys, 1);
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::character('a')});
}

// A key that an assistive technology focuses, with no Tab, keeps the focus,
// and Enter and Space press it; a key not shown cannot take it.
TEST(InputModelFocus, AKeyFocusedByAnAssistiveTechnologyKeepsTheFocus)
{
    InputModel model;
    model.show_panel(true, 0);
    lay_out(model);
    const InputAnswer moved = model.focus_moved_to(key_named("q"), 0);
    EXPECT_TRUE(moved.focus);
    EXPECT_EQ(model.focused(), key_named("q"));
    EXPECT_FALSE(model.focus_moved_to(key_named("q"), 0).focus) << "already there";
    EXPECT_TRUE(model.key_down(InputKey::enter, no_modifiers, false, 0).taken);
    model.key_up(InputKey::enter, 0);
    EXPECT_TRUE(model.key_down(InputKey::space, no_modifiers, false, 0).taken);
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('q'), Key::character('q')}));
    EXPECT_FALSE(model.focus_moved_to(-1, 0).focus);
    EXPECT_EQ(model.focused(), key_named("q"));
}

// A model scanning its shown panel, laid out; its cursor steady, so that
// only scanning wakes it.
InputModel scanning_model(InputTime step)
{
    InputSettings settings;
    // This setting alone shows the panel and starts scanning, with no call to show_panel. The
    // layout still has to be supplied.
    settings.scanning = true;
    settings.scan_step_ms = step;
    // With blinking on, next_wake could return a cursor change instead of the next scan step.
    settings.blink = false;
    InputModel model(settings, 0);
    lay_out(model);
    return model;
}

// Turns a panel key into the row number that a ScanHighlight carries, counted from zero.
int row_holding(const InputModel& model, int key)
{
    for (std::size_t r = 0; r < model.rows().size(); ++r) {
        const auto& row = model.rows()[r];
        if (std::find(row.begin(), row.end(), key) != row.end()) {
            return static_cast<int>(r);
        }
    }
    throw std::logic_error("no row holds the key");
}

// Wakes the model at each step until the highlight is `wanted`, then presses
// the switch; returns the time of the press.
InputTime press_at(InputModel& model, const ScanHighlight& wanted, InputTime now)
{
    // A bounded wait: a highlight that never comes fails once, and the test ends.
    for (int steps = 0; model.highlight() != wanted && steps < 100; ++steps) {
        now = model.next_wake(now).value_or(now);
        model.wake(now);
    }
    EXPECT_EQ(model.highlight(), wanted) << "the highlight never comes";
    // Never within the bounce time of the last press.
    now += InputModel::scan_bounce_ms;
    EXPECT_TRUE(model.key_down(InputKey::space, no_modifiers, false, now).taken);
    model.key_up(InputKey::space, now);
    return now;
}

// Each key takes two presses, one on its row and one on the key. In a row highlight the last field
// is 0, and in a key highlight it is the key's index in the panel.
InputTime type_by_switch(InputModel& model, std::string_view name, InputTime now)
{
    const int key = key_named(name);
    const int row = row_holding(model, key);
    now = press_at(model, {ScanHighlight::Kind::row, row, 0}, now);
    return press_at(model, {ScanHighlight::Kind::key, row, key}, now);
}

TEST(InputModelScanning, AnAnswerTypedBySwitchPressesAlone)
{
    InputModel model = scanning_model(1200);
    EXPECT_TRUE(model.panel_shown());
    InputTime now = 0;
    for (const std::string_view name : {"r", "INVIO", "9", "0", "gradi", "INVIO"}) {
        // The time of each press is carried into the next key, since the model's clock must never
        // run backwards.
        now = type_by_switch(model, name, now);
    }
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('r'), Key::enter(), Key::character('9'),
                                                   Key::character('0'), Key::character(248), Key::enter()}));
    EXPECT_TRUE(model.panel_shown()) << "the switch's keys never hide the panel";
}

TEST(InputModelScanning, RowsThenKeysInTurnAndBackToTheRowsAfterAFullPass)
{
    const InputTime step = 1000;
    InputModel model = scanning_model(step);
    EXPECT_EQ(model.layout().arrangement, ArrangementId::scanning);
    const auto rows = model.rows();
    ASSERT_EQ(rows.size(), 6U);
    using Kind = ScanHighlight::Kind;
    // With no answers offered the answer cells are left out: the letters first.
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::row, 1, 0}));
    EXPECT_EQ(model.next_wake(0), step);
    EXPECT_FALSE(model.wake(step - 1).highlight);
    const InputAnswer second = model.wake(step);
    EXPECT_TRUE(second.highlight);
    EXPECT_EQ(second.say, "riga 3");
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::row, 2, 0}));
    // The rows go round.
    InputTime now = step;
    for (std::size_t r = 3; r <= rows.size(); ++r) {
        now += step;
        model.wake(now);
    }
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::row, 1, 0}));
    // A press picks the row: its keys in turn, each said by its name, the
    // last the way back to the rows.
    now += 300;
    const InputAnswer picked = model.pointer_down(1, 1, PointerKind::touch, now);
    EXPECT_TRUE(picked.taken);
    EXPECT_FALSE(picked.panel) << "a press is the switch, not a touch that hides or shows";
    EXPECT_EQ(picked.say, "e");
    model.pointer_up(now);
    for (std::size_t k = 1; k < rows[1].size(); ++k) {
        now += step;
        EXPECT_EQ(model.wake(now).say, name_of(rows[1][k]));
        EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::key, 1, rows[1][k]}));
    }
    EXPECT_EQ(name_of(rows[1].back()), "righe");
    // No press through the whole row: the rows again, at the same row.
    now += step;
    EXPECT_EQ(model.wake(now).say, "riga 2");
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::row, 1, 0}));
    EXPECT_TRUE(taken_keys(model).empty());
}

// The answers the line offers come first, one cell each: one press types the
// whole answer and Enter.
TEST(InputModelScanning, TheOfferedAnswersComeFirstAndOnePressTypesOne)
{
    const InputTime step = 1200;
    InputModel model = scanning_model(step);
    const InputAnswer offered =
        model.offer({false, {{"TRIANGOLO", "TRIANGOLO"}, {"QUADRATO", "qu"}, {"90\xF8", "90\xF8"}}}, 0);
    EXPECT_TRUE(offered.highlight);
    EXPECT_EQ(offered.say, "") << "the line's question is said, not cut short";
    EXPECT_EQ(model.answer_labels(), (std::vector<std::string>{"TRIANGOLO", "QUADRATO", "90\u00B0"}));
    using Kind = ScanHighlight::Kind;
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::key, 0, key_named("prima")}));
    EXPECT_EQ(model.wake(step).say, "QUADRATO");
    EXPECT_EQ(model.wake(2 * step).say, "90\u00B0");
    EXPECT_EQ(model.wake(3 * step).say, "riga 2") << "then the rows, the blank cells left out";
    // Back round to the cells; the second types its short form.
    for (InputTime now = 4 * step; now <= 9 * step; now += step) {
        model.wake(now);
    }
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::key, 0, key_named("seconda")}));
    model.key_down(InputKey::space, no_modifiers, false, 9 * step + 600);
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('q'), Key::character('u'), Key::enter()}));
    EXPECT_EQ(model.highlight(), (ScanHighlight{Kind::key, 0, key_named("prima")}))
        << "the ring starts again";
}

// A new line's first cell is said once the lesson's words for the line are
// said, not over them; and only once.
TEST(InputModelScanning, TheFirstCellIsSaidOnceTheVoiceIsQuiet)
{
    InputModel model = scanning_model(1200);
    EXPECT_EQ(model.offer({false, {{"R", "r"}, {"A", "a"}}}, 0).say, "");
    EXPECT_EQ(model.voice_speaking(true, 10).say, "");
    EXPECT_EQ(model.voice_speaking(false, 3000).say, "R");
    EXPECT_EQ(model.voice_speaking(false, 3100).say, "");
    EXPECT_EQ(model.wake(3000 + 1200).say, "A");
}

// At a wait for Enter the ring starts on an Enter cell, so that one press
// within the first step is Enter; with no press the rows follow, and the
// command words stay within reach.
TEST(InputModelScanning, AnEnterWaitStartsOnEnterAndTheRowsFollow)
{
    const InputTime step = 1200;
    InputModel model = scanning_model(step);
    model.offer(enter_wait_offer(), 0);
    EXPECT_EQ(model.answer_labels(), std::vector<std::string>{"INVIO"});
    EXPECT_EQ(model.highlight(), (ScanHighlight{ScanHighlight::Kind::key, 0, key_named("prima")}));
    model.key_down(InputKey::enter, no_modifiers, false, step - 1);
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::enter()});

    const InputTime start = 10 * step;
    model.offer(enter_wait_offer(), start);
    EXPECT_EQ(model.wake(start + step).say, "riga 2");
    const InputTime now = type_by_switch(model, "asterisco", start + step);
    type_by_switch(model, "INVIO", now);
    EXPECT_EQ(taken_keys(model), (std::vector<Key>{Key::character('*'), Key::enter()}));
}

// After a key typed by scanning the ring stands again at the row it was in;
// "righe" goes back to the rows at that row too.
TEST(InputModelScanning, AfterAKeyTheRingStaysAtItsRow)
{
    InputModel model = scanning_model(1200);
    const int row = row_holding(model, key_named("p"));
    ASSERT_NE(row, 1);
    const InputTime now = type_by_switch(model, "p", 0);
    EXPECT_EQ(model.highlight(), (ScanHighlight{ScanHighlight::Kind::row, row, 0}));
    const int back = model.rows()[static_cast<std::size_t>(row)].back();
    ASSERT_EQ(name_of(back), "righe");
    const InputTime later = press_at(model, {ScanHighlight::Kind::row, row, 0}, now);
    press_at(model, {ScanHighlight::Kind::key, row, back}, later);
    EXPECT_EQ(model.highlight(), (ScanHighlight{ScanHighlight::Kind::row, row, 0}));
    EXPECT_EQ(taken_keys(model), std::vector<Key>{Key::character('p')}) << "righe types nothing";
}

// The bounce guard never takes more than half a step, so that at the
// shortest step a highlight can still be picked in its first half.
TEST(InputModelScanning, TheBounceGuardTakesAtMostHalfAStep)
{
    struct Case {
        InputTime step;
        InputTime after;
        bool counts;
    };
    const Case cases[] = {{300, 149, false}, {300, 150, true}, {1200, 249, false}, {1200, 250, true}};
    for (const Case& c : cases) {
        InputModel model = scanning_model(c.step);
        model.key_down(InputKey::enter, no_modifiers, false, 0);  // picks the first row
        model.key_down(InputKey::enter, no_modifiers, false, c.after);
        EXPECT_EQ(taken_keys(model).size(), c.counts ? 1U : 0U) << c.step << " " << c.after;
    }
}

// The switch never ends scanning: F6 does, and lays the panel out again in
// the keyboard's arrangement.
TEST(InputModelScanning, F6SwitchesScanningAndTheSwitchNeverDoes)
{
    InputModel model = scanning_model(1200);
    InputTime now = 0;
    for (int press = 0; press < 40; ++press) {
        now += 600;
        model.key_down(press % 2 == 0 ? InputKey::space : InputKey::enter, no_modifiers, false, now);
        model.pointer_down(1, 1, PointerKind::mouse, now + 300);
        model.pointer_up(now + 300);
        model.wake(now + 599);
    }
    EXPECT_TRUE(model.scanning());
    EXPECT_EQ(model.panel_view(), PanelView::scanning);
    const InputAnswer off = model.key_down(InputKey::f6, no_modifiers, false, now);
    EXPECT_TRUE(off.taken);
    EXPECT_TRUE(off.panel) << "the keys are laid out again";
    EXPECT_FALSE(model.scanning());
    EXPECT_EQ(model.panel_view(), PanelView::shown);
    lay_out(model);
    EXPECT_EQ(model.layout().arrangement, ArrangementId::wide);
    EXPECT_TRUE(model.key_down(InputKey::f6, no_modifiers, false, now).panel);
    EXPECT_TRUE(model.scanning());
}

// Alt+Enter still switches full screen while scanning, and types nothing.
TEST(InputModelScanning, AltEnterSwitchesFullScreenWhileScanning)
{
    InputModel model = scanning_model(1200);
    const InputAnswer answer = model.key_down(InputKey::enter, alt_held, false, 600);
    EXPECT_TRUE(answer.full_screen);
    EXPECT_EQ(model.highlight(), (ScanHighlight{ScanHighlight::Kind::row, 1, 0})) << "no row picked";
    EXPECT_TRUE(taken_keys(model).empty());
}

TEST(InputModelScanning, APressTooSoonAfterTheLastIsIgnored)
{
    struct Case {
        InputTime after;
        bool counts;
    };
    const Case cases[] = {{0, false},
                          {100, false},
                          {InputModel::scan_bounce_ms - 1, false},
                          {InputModel::scan_bounce_ms, true},
                          {900, true}};
    for (const Case& c : cases) {
        // The long step keeps the highlight still: even the latest second press, at 1900, comes
        // before the first step at 5000.
        InputModel model = scanning_model(5000);
        model.key_down(InputKey::enter, no_modifiers, false, 1000);  // picks the first row
        model.key_down(InputKey::enter, no_modifiers, false, 1000 + c.after);
        // The first press only picks a row and types nothing. A key in the queue therefore means
        // that the second press counted, which it does from exactly scan_bounce_ms onwards.
        EXPECT_EQ(taken_keys(model).size(), c.counts ? 1U : 0U) << c.after;
    }
}

TEST(InputModelScanning, ScanningWaitsWhileTheVoiceSpeaks)
{
    const InputTime step = 1000;
    InputModel model = scanning_model(step);
    model.voice_speaking(true, 500);
    // Asked again until it has finished, with no step meanwhile.
    EXPECT_EQ(model.next_wake(500), 500 + InputModel::voice_check_ms);
    // Steps would have been due at 1000, 2000 and 3000, but speech holds the highlight where it
    // is.
    EXPECT_FALSE(model.wake(3000).highlight);
    model.voice_speaking(true, 3000);
    model.voice_speaking(false, 3100);
    // A full step is counted afresh from the end of the speech, 3100 + 1000 = 4100. The missed
    // steps are not made up.
    EXPECT_EQ(model.next_wake(3100), 3100 + step);
    EXPECT_FALSE(model.wake(3100 + step - 1).highlight);
    EXPECT_TRUE(model.wake(3100 + step).highlight);
}

TEST(InputModelScanning, HidingThePanelEndsScanning)
{
    InputModel model = scanning_model(1000);
    // Other physical keys type, and leave the panel shown.
    model.key_down(InputKey::other, no_modifiers, false, 0);
    EXPECT_TRUE(model.panel_shown());
    EXPECT_TRUE(model.scanning());
    const InputAnswer answer = model.show_panel(false, 0);
    EXPECT_TRUE(answer.highlight);
    EXPECT_FALSE(model.scanning());
    EXPECT_EQ(model.highlight().kind, ScanHighlight::Kind::none);
    // Blinking is off in this model, so once scanning stops nothing is left to wake for.
    EXPECT_EQ(model.next_wake(0), std::nullopt) << "no more steps";
}

TEST(InputModelScanning, TheStepIsASettingWithinBounds)
{
    // Both bounds are allowed: 300 and 20000 pass, while 299 and 20001 do not.
    for (const long long ms : {300LL, 1200LL, 20000LL}) {
        EXPECT_TRUE(valid_scan_step(ms)) << ms;
    }
    for (const long long ms : {-1LL, 0LL, 299LL, 20001LL}) {
        EXPECT_FALSE(valid_scan_step(ms)) << ms;
    }
    EXPECT_EQ(scanning_model(300).next_wake(0), 300);
}

TEST(InputModelScanning, AStepsTextIsAWholeNumberWithinBounds)
{
    const std::vector<std::pair<std::string_view, std::optional<InputTime>>> cases = {
        {"300", 300},
        {"1200", 1200},
        {"20000", 20000},
        {"299", std::nullopt},
        {"20001", std::nullopt},
        {"-300", std::nullopt},
        {"1200.9", std::nullopt},
        {"500ms", std::nullopt},
        {" 500", std::nullopt},
        {"", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"9300000000000000000", std::nullopt},  // past 2^63
        {"1e308", std::nullopt},
    };
    for (const auto& [text, step] : cases) {
        EXPECT_EQ(scan_step_in(text), step) << text;
    }
}

TEST(InputModelReadBack, F4AsksForTheLineTypedSoFar)
{
    InputModel model;
    model.text("9", 0);
    model.text("0", 0);
    type_alt_number(model, "248");
    // The line is kept as code page 437 bytes, not UTF-8: the degree sign is the single byte F8,
    // which is 248.
    EXPECT_EQ(model.typed_line(), "90\xF8");
    const InputAnswer answer = model.key_down(InputKey::f4, no_modifiers, false, 0);
    EXPECT_TRUE(answer.read_back);
    EXPECT_TRUE(answer.taken);
    EXPECT_EQ(answer.keys, 0);
    EXPECT_FALSE(model.key_down(InputKey::f4, no_modifiers, true, 0).read_back);
    // Takes back the whole degree sign, as it is one byte. That the line was still there also
    // shows that asking to hear it does not clear it, whereas Enter below does.
    model.key_down(InputKey::backspace, no_modifiers, false, 0);
    EXPECT_EQ(model.typed_line(), "90");
    model.key_down(InputKey::enter, no_modifiers, false, 0);
    EXPECT_EQ(model.typed_line(), "");
}

TEST(InputModelPanel, TheKeysOfTheVoiceAndOfScanning)
{
    for (const std::string_view name : {"ripeti", "ascolta", "scansione"}) {
        // Looked up before anything is tapped, since key_named would report a missing key as a
        // failure. The skip ends the whole test, not just this turn of the loop.
        if (!panel_key_named(name)) {
            GTEST_SKIP() << "the panel has no key " << name;
        }
    }
    InputModel model;
    model.show_panel(true, 0);
    lay_out(model);
    EXPECT_TRUE(tap(model, "ripeti").repeat);
    EXPECT_TRUE(tap(model, "ascolta").read_back);
    const InputAnswer scan = tap(model, "scansione");
    // Scanning starts on the first row within the tap itself, so the row is said at once rather
    // than after the first step.
    EXPECT_TRUE(scan.highlight);
    EXPECT_EQ(scan.say, "riga 1");
    EXPECT_TRUE(model.scanning());
    EXPECT_TRUE(taken_keys(model).empty());
}

TEST(InputModelBlink, WithReducedMotionTheCursorStaysLit)
{
    InputSettings settings;
    settings.blink = false;
    InputModel model(settings, 0);
    for (const InputTime t : {0, 529, 530, 1100, 100000}) {
        EXPECT_TRUE(model.cursor_lit(t)) << t;
    }
    // An empty result tells the caller to set no timer. With blinking on there would be a next
    // change to wait for.
    EXPECT_EQ(model.next_wake(0), std::nullopt) << "nothing to wake for";
}

TEST(InputModelAnswer, AnswersMergeAndAreWrittenByTheNamesThePageReads)
{
    InputAnswer answer;
    answer.taken = true;
    answer.keys = 1;
    answer.say = "riga 1";
    InputAnswer later;
    later.full_screen = true;
    later.read_back = true;
    later.keys = 2;
    answer += later;
    std::string json;
    append_answer_json(json, answer);
    EXPECT_EQ(json, "\"taken\":true,\"fullScreen\":true,\"voice\":false,\"repeat\":false,\"panel\":false,"
                    "\"look\":false,\"readBack\":true,\"focus\":false,\"highlight\":false,\"keys\":3,"
                    "\"say\":\"riga 1\",");
    later.say = "riga \"2\"";
    answer += later;
    json.clear();
    append_answer_json(json, answer);
    EXPECT_NE(json.find("\"keys\":5,\"say\":\"riga \\\"2\\\"\","), std::string::npos) << json;
}

}  // namespace
}  // namespace pelixar

/*
 * Turns key, text and pointer events into one queue of keys, and tells the caller through an
 * InputAnswer what else each event asks for, such as full screen, voice or a redraw. Physical keys
 * and the on-screen panel both end in push, and take_key empties the queue in order. An Alt number
 * in progress, the held panel key, its repeat time and the shift state live between events, so
 * events must arrive in the order they happened. The caller passes the time in, and next_wake says
 * when to call wake again.
 */
#include "frontend/input_model.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "screen/cp437.hpp"

namespace pelixar {

namespace {

// The characters of Windows-1252's codes 128 to 159, where it differs from
// Latin-1 (0 for its five unassigned codes); every other code is the Unicode
// character of the same number.
constexpr std::array<char32_t, 32> windows1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The subtraction relies on keypad_0 to keypad_9 being consecutive in InputKey.
std::optional<int> keypad_digit(InputKey key)
{
    if (key >= InputKey::keypad_0 && key <= InputKey::keypad_9) {
        return static_cast<int>(key) - static_cast<int>(InputKey::keypad_0);
    }
    return std::nullopt;
}

}  // namespace

// Requests are joined and key counts added, so text can give one answer for many characters.
InputAnswer& InputAnswer::operator+=(const InputAnswer& other)
{
    taken = taken || other.taken;
    keys += other.keys;
    full_screen = full_screen || other.full_screen;
    voice = voice || other.voice;
    repeat = repeat || other.repeat;
    panel = panel || other.panel;
    look = look || other.look;
    return *this;
}

// A leading zero selects Windows-1252, otherwise the number is the byte itself: "130" gives byte
// 130, while "0233" is looked up as the character U+00E9. The result is empty for 0, for numbers
// above 255, and for characters that have no byte. The digits must be 0 to 9, as they are not
// checked here.
std::optional<std::uint8_t> alt_number_byte(std::string_view digits)
{
    // Four digits are enough for every code; more only make a number too large.
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
    }
    if (value < 1 || value > 255) {
        return std::nullopt;
    }
    if (digits.front() != '0') {
        return static_cast<std::uint8_t>(value);
    }
    const char32_t c = value >= 128 && value < 160
                           ? windows1252_high.at(static_cast<std::size_t>(value - 128))
                           : static_cast<char32_t>(value);
    return c == 0 ? std::nullopt : typed_text_byte(c);
}

// The blink starts at now, so the cursor begins lit.
InputModel::InputModel(InputSettings settings, InputTime now) : settings_(settings), blink_start_(now)
{
}

InputAnswer InputModel::key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now)
{
    InputAnswer answer;
    // A physical key means a keyboard is there: the panel makes room again.
    if (panel_shown_) {
        set_panel(false, answer);
    }
    // A new key press ends the text block left by a finished Alt number, so this key's own text is
    // accepted.
    drop_text_ = false;
    if (const auto digit = keypad_digit(key); digit && modifiers.alt) {
        answer.taken = true;
        // A held digit is still taken but counts once. Pressing 1, 3 and 0 builds "130", and the
        // number stays open until Alt is released.
        if (!repeat) {
            alt_digits_ = alt_digits_.value_or("") + static_cast<char>('0' + *digit);
        }
        return answer;
    }
    switch (key) {
    case InputKey::enter:
        answer.taken = true;
        if (!modifiers.alt) {
            push(Key::enter(), now, answer);
        } else if (!repeat) {
            // Holding Alt and Enter asks only once, or the window would keep switching; plain
            // Enter and Backspace do repeat.
            answer.full_screen = true;
        }
        break;
    case InputKey::backspace:
        answer.taken = true;
        push(Key::backspace(), now, answer);
        break;
    case InputKey::f11:
        answer.taken = true;
        answer.full_screen = !repeat;
        break;
    case InputKey::f2:
        answer.taken = true;
        answer.voice = !repeat;
        break;
    case InputKey::f3:
        answer.taken = true;
        answer.repeat = !repeat;
        break;
    default:
        // Other keys type text, which comes as text of its own.
        break;
    }
    return answer;
}

InputAnswer InputModel::key_up(InputKey key, InputTime now)
{
    InputAnswer answer;
    if (key == InputKey::alt && alt_digits_) {
        answer.taken = true;
        // Text that arrives after the number is dropped until the next key press. A number without
        // a byte sends nothing and leaves text open.
        if (const auto byte = finish_alt_number()) {
            push(Key::character(*byte), now, answer);
            drop_text_ = true;
        }
    }
    return answer;
}

std::optional<std::uint8_t> InputModel::finish_alt_number()
{
    // The exchange closes the number before it is converted, so even an invalid one stops blocking
    // text.
    const std::string digits = std::exchange(alt_digits_, std::nullopt).value_or("");
    return alt_number_byte(digits);
}

InputAnswer InputModel::text(std::string_view utf8, InputTime now)
{
    InputAnswer answer;
    while (!utf8.empty()) {
        // A text that is not empty decodes to a character of one byte or more.
        const DecodedChar c = decode_utf8(utf8);
        utf8.remove_prefix(c.length);
        answer += character(c.code_point, now);
    }
    return answer;
}

InputAnswer InputModel::character(char32_t c, InputTime now)
{
    InputAnswer answer;
    // The digits of an Alt number may come as text too; the number alone counts.
    if (alt_digits_ || drop_text_) {
        return answer;
    }
    // A character without a byte is skipped, and the rest of the text goes on.
    if (const auto byte = typed_text_byte(c)) {
        push(Key::character(*byte), now, answer);
    }
    return answer;
}

InputAnswer InputModel::pointer_down(int x, int y, PointerKind kind, InputTime now)
{
    InputAnswer answer;
    // Must be worked out before touched_ is set. A touch that lands on a key uses up the first
    // touch as well.
    const bool first_touch = kind == PointerKind::touch && !touched_;
    touched_ = touched_ || kind == PointerKind::touch;
    // Keys come first, so a press on one never also opens the panel through the settings below.
    if (const auto index = key_at(layout_, x, y)) {
        answer.taken = true;
        press(*index, now, answer);
        return answer;
    }
    const bool shows = settings_.pointer_shows_panel == PointerShowsPanel::every_press || first_touch;
    if (!panel_shown_ && shows) {
        set_panel(true, answer);
    }
    return answer;
}

InputAnswer InputModel::pointer_move(int x, int y, InputTime /*now*/)
{
    InputAnswer answer;
    // A finger that slides off a held key lets it go.
    if (pressed_ && key_at(layout_, x, y) != pressed_) {
        release(answer);
    }
    return answer;
}

InputAnswer InputModel::pointer_up(InputTime /*now*/)
{
    InputAnswer answer;
    release(answer);
    return answer;
}

InputAnswer InputModel::press_panel_key(int index, InputTime now)
{
    InputAnswer answer;
    if (index < 0 || index >= static_cast<int>(panel_keys().size())) {
        return answer;
    }
    answer.taken = true;
    // press arms the repeat for Backspace and release cancels it at once, so one Backspace is
    // sent.
    press(index, now, answer);
    release(answer);
    return answer;
}

// Keys that only change state or make a request return early; the others reach key_sent, which
// must see shifted_ before it is cleared below.
void InputModel::press(int index, InputTime now, InputAnswer& answer)
{
    const PanelKey& key = panel_keys()[static_cast<std::size_t>(index)];
    pressed_ = index;
    answer.look = true;
    switch (key.kind) {
    case PanelKeyKind::shift:
        shifted_ = !shifted_;
        return;
    case PanelKeyKind::toggle:
        set_panel(!panel_shown_, answer);
        return;
    case PanelKeyKind::voice:
        answer.voice = true;
        return;
    case PanelKeyKind::repeat:
        answer.repeat = true;
        return;
    case PanelKeyKind::read_back:
    case PanelKeyKind::scan:
        return;
    case PanelKeyKind::backspace:
        // The first Backspace is pushed below at once; the later ones come from wake.
        repeat_at_ = now + repeat_delay_ms;
        break;
    case PanelKeyKind::character:
    case PanelKeyKind::enter:
        break;
    }
    if (const auto sent = key_sent(index, shifted_)) {
        push(*sent, now, answer);
    }
    // Shift holds for one character, as on a phone.
    if (key.kind == PanelKeyKind::character) {
        shifted_ = false;
    }
}

void InputModel::release(InputAnswer& answer)
{
    // Cleared even when no key is held, while a redraw is asked for only if one was.
    repeat_at_.reset();
    if (pressed_) {
        pressed_.reset();
        answer.look = true;
    }
}

// Letting go of the held key and shift here keeps them from outliving the panel state they were
// pressed in.
void InputModel::set_panel(bool shown, InputAnswer& answer)
{
    panel_shown_ = shown;
    release(answer);
    shifted_ = false;
    answer.panel = true;
    answer.look = true;
}

InputAnswer InputModel::show_panel(bool shown, InputTime /*now*/)
{
    InputAnswer answer;
    // Asking for the state already in place changes nothing and leaves a held key alone.
    if (shown != panel_shown_) {
        set_panel(shown, answer);
    }
    return answer;
}

InputAnswer InputModel::focus_lost(InputTime /*now*/)
{
    // The release of Alt may go to another window, and an open number would keep character from
    // accepting text.
    alt_digits_.reset();
    return {};
}

InputAnswer InputModel::wake(InputTime now)
{
    InputAnswer answer;
    // At most one Backspace is sent per call. The next time counts from the due time, not from
    // now, so late calls do not slow the rate.
    if (repeat_at_ && now >= *repeat_at_) {
        push(Key::backspace(), now, answer);
        *repeat_at_ += repeat_period_ms;
    }
    return answer;
}

std::optional<Key> InputModel::take_key()
{
    if (keys_.empty()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

// Drops unread keys and half-finished input, while the panel and shift stay as they are.
void InputModel::forget_keys()
{
    keys_.clear();
    InputAnswer ignored;
    release(ignored);
    alt_digits_.reset();
    drop_text_ = false;
}

bool InputModel::cursor_lit(InputTime now) const
{
    // Lit in even periods since the last key and dark in odd ones; a now before blink_start_
    // counts as 0.
    return std::max<InputTime>(now - blink_start_, 0) / blink_period_ms % 2 == 0;
}

InputTime InputModel::next_wake(InputTime now) const
{
    // The next blink change: with a period of 500 and 1200 elapsed, 200 of the current period has
    // passed, so it is 300 away. An overdue repeat gives now, never a past time.
    InputTime wake_at = now + blink_period_ms - std::max<InputTime>(now - blink_start_, 0) % blink_period_ms;
    if (repeat_at_) {
        wake_at = std::min(wake_at, std::max(*repeat_at_, now));
    }
    return wake_at;
}

void InputModel::push(Key key, InputTime now, InputAnswer& answer)
{
    keys_.push_back(key);
    ++answer.keys;
    // The cursor stays lit while the pupil types.
    blink_start_ = now;
}

}  // namespace pelixar

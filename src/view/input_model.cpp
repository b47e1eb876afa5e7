#include "view/input_model.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "screen/cp437.hpp"
#include "view/json_text.hpp"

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

std::optional<int> keypad_digit(InputKey key)
{
    if (key >= InputKey::keypad_0 && key <= InputKey::keypad_9) {
        return static_cast<int>(key) - static_cast<int>(InputKey::keypad_0);
    }
    return std::nullopt;
}

bool is_switch_key(InputKey key)
{
    return key == InputKey::enter || key == InputKey::space;
}

// The keys of a layout by rows: keys that stand at the same height are a row.
std::vector<std::vector<int>> rows_of(const ViewLayout& layout)
{
    std::vector<PlacedKey> keys = layout.keys;
    std::sort(keys.begin(), keys.end(), [](const PlacedKey& a, const PlacedKey& b) {
        return a.rect.y != b.rect.y ? a.rect.y < b.rect.y : a.rect.x < b.rect.x;
    });
    std::vector<std::vector<int>> rows;
    int row_y = 0;
    for (const PlacedKey& key : keys) {
        if (rows.empty() || key.rect.y != row_y) {
            rows.emplace_back();
            row_y = key.rect.y;
        }
        rows.back().push_back(key.key);
    }
    return rows;
}

}  // namespace

InputAnswer& InputAnswer::operator+=(const InputAnswer& other)
{
    for (const InputAnswerFlag& flag : input_answer_flags) {
        this->*flag.member = this->*flag.member || other.*flag.member;
    }
    keys += other.keys;
    if (!other.say.empty()) {
        say = other.say;
    }
    return *this;
}

void append_answer_json(std::string& out, const InputAnswer& answer)
{
    for (const InputAnswerFlag& flag : input_answer_flags) {
        append_json_string(out, flag.name);
        out += answer.*flag.member ? ":true," : ":false,";
    }
    out += "\"keys\":" + std::to_string(answer.keys) + ",\"say\":";
    append_json_string(out, answer.say);
    out += ',';
}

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

namespace {

constexpr long long shortest_scan_step_ms = 300;
constexpr long long longest_scan_step_ms = 20000;

}  // namespace

bool valid_scan_step(long long ms)
{
    return ms >= shortest_scan_step_ms && ms <= longest_scan_step_ms;
}

std::optional<InputTime> scan_step_in(std::string_view text)
{
    // Digit by digit, which keeps the page's module smaller than from_chars;
    // a number past the range is refused before it can overflow.
    long long ms = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9' || ms > longest_scan_step_ms) {
            return std::nullopt;
        }
        ms = ms * 10 + (digit - '0');
    }
    if (text.empty() || !valid_scan_step(ms)) {
        return std::nullopt;
    }
    return ms;
}

std::string row_name(int row)
{
    return "riga " + std::to_string(row + 1);
}

InputModel::InputModel(InputSettings settings, InputTime now) : settings_(settings), blink_start_(now)
{
    if (settings_.scanning) {
        InputAnswer ignored;
        start_scan(now, ignored);
    }
}

InputAnswer InputModel::key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now)
{
    // While scanning, Space and Enter are the switch.
    if (scanning_ && is_switch_key(key) && !modifiers.alt) {
        return switch_key_down(repeat, now);
    }
    InputAnswer answer;
    if (key == InputKey::tab) {
        answer.taken = true;
        move_focus(modifiers.shift, answer);
        return answer;
    }
    if (key == InputKey::modifier) {
        return answer;
    }
    if (focus_ && focused_key_down(key, modifiers, repeat, now, answer)) {
        return answer;
    }
    typing_key_down(key, modifiers, repeat, now, answer);
    return answer;
}

InputAnswer InputModel::switch_key_down(bool repeat, InputTime now)
{
    InputAnswer answer;
    answer.taken = true;
    drop_text_ = true;
    if (!repeat) {
        switch_press(now, answer);
    }
    return answer;
}

// A key while a panel key has the focus: Enter and Space press that key; any
// other key takes the focus back to the typing field, and Escape does only
// that. True when the key has done all it does.
bool InputModel::focused_key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now,
                                  InputAnswer& answer)
{
    if (is_switch_key(key) && !modifiers.alt) {
        answer.taken = true;
        drop_text_ = true;
        if (!repeat) {
            tap(*focus_, now, answer);
        }
        return true;
    }
    unfocus(answer);
    answer.taken = key == InputKey::escape;
    return answer.taken;
}

// A key that types, or does what its function key does.
void InputModel::typing_key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now,
                                 InputAnswer& answer)
{
    // A physical key means a keyboard is there: the panel makes room again,
    // unless it is scanning's.
    if (panel_shown_ && !scanning_) {
        set_panel(false, answer);
    }
    drop_text_ = false;
    if (const auto digit = keypad_digit(key); digit && modifiers.alt) {
        answer.taken = true;
        if (!repeat) {
            alt_digits_ = alt_digits_.value_or("") + static_cast<char>('0' + *digit);
        }
        return;
    }
    switch (key) {
    case InputKey::enter:
        answer.taken = true;
        if (!modifiers.alt) {
            push(Key::enter(), now, answer);
        } else if (!repeat) {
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
    case InputKey::f4:
        answer.taken = true;
        answer.read_back = !repeat;
        break;
    case InputKey::f6:
        answer.taken = true;
        if (!repeat) {
            answer += set_scanning(!scanning_, now);
        }
        break;
    default:
        // Other keys type text, which comes as text of its own.
        break;
    }
}

InputAnswer InputModel::key_up(InputKey key, InputTime now)
{
    InputAnswer answer;
    if (key == InputKey::alt && alt_digits_) {
        answer.taken = true;
        if (const auto byte = finish_alt_number()) {
            push(Key::character(*byte), now, answer);
            drop_text_ = true;
        }
    }
    // The release of a key that pressed a panel key is the model's too.
    answer.taken = answer.taken || (is_switch_key(key) && drop_text_ && (scanning_ || focus_));
    return answer;
}

std::optional<std::uint8_t> InputModel::finish_alt_number()
{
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
    if (const auto byte = typed_text_byte(c)) {
        push(Key::character(*byte), now, answer);
    }
    return answer;
}

InputAnswer InputModel::pointer_down(int x, int y, PointerKind kind, InputTime now)
{
    InputAnswer answer;
    const bool first_touch = kind == PointerKind::touch && !touched_;
    touched_ = touched_ || kind == PointerKind::touch;
    unfocus(answer);
    // While scanning, a press anywhere is the switch.
    if (scanning_) {
        answer.taken = true;
        switch_press(now, answer);
        return answer;
    }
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
    tap(index, now, answer);
    return answer;
}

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
        answer.read_back = true;
        return;
    case PanelKeyKind::scan:
        answer += set_scanning(!scanning_, now);
        return;
    case PanelKeyKind::answer:
        type_answer(key.byte, now, answer);
        return;
    case PanelKeyKind::rows_back:
        return;
    case PanelKeyKind::backspace:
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

// A key pressed with no pointer, let go at once.
void InputModel::tap(int index, InputTime now, InputAnswer& answer)
{
    press(index, now, answer);
    release(answer);
}

void InputModel::release(InputAnswer& answer)
{
    repeat_at_.reset();
    if (pressed_) {
        pressed_.reset();
        answer.look = true;
    }
}

void InputModel::set_panel(bool shown, InputAnswer& answer)
{
    panel_shown_ = shown;
    release(answer);
    shifted_ = false;
    answer.panel = true;
    answer.look = true;
    if (!shown) {
        unfocus(answer);
        // Scanning goes over the shown panel; with the panel it goes.
        answer += set_scanning(false, 0);
    }
}

InputAnswer InputModel::show_panel(bool shown, InputTime /*now*/)
{
    InputAnswer answer;
    if (shown != panel_shown_) {
        set_panel(shown, answer);
    }
    return answer;
}

// The answer cell at `place` types its answer and Enter; at a wait for
// Enter the first cell is Enter alone.
void InputModel::type_answer(int place, InputTime now, InputAnswer& answer)
{
    if (offer_.enter_wait) {
        if (place == 0) {
            push(Key::enter(), now, answer);
        }
        return;
    }
    if (place >= static_cast<int>(offer_.answers.size())) {
        return;
    }
    for (const char byte : offer_.answers[static_cast<std::size_t>(place)].typed) {
        push(Key::character(static_cast<std::uint8_t>(byte)), now, answer);
    }
    push(Key::enter(), now, answer);
}

InputAnswer InputModel::offer(const LineOffer& line, InputTime now)
{
    InputAnswer answer;
    offer_ = line;
    answer_labels_.clear();
    if (offer_.enter_wait) {
        answer_labels_.emplace_back("INVIO");
    } else {
        for (const OfferedAnswer& offered : offer_.answers) {
            if (static_cast<int>(answer_labels_.size()) < answer_cells) {
                answer_labels_.push_back(cp437_to_utf8(offered.label));
            }
        }
    }
    answer.look = true;
    build_scan_stops();
    if (scanning_) {
        restart_scan(now, answer);
        // The lesson's own words for the line come now; the first cell's
        // name would cut them short, and is said once the voice is quiet.
        answer.say.clear();
        highlight_unsaid_ = true;
    }
    return answer;
}

// The ring: each answer cell offered now, then every other row of the layout.
void InputModel::build_scan_stops()
{
    scan_stops_.clear();
    const auto cells = static_cast<int>(answer_labels_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        ScanStop row{static_cast<int>(r), {}, false};
        for (const int index : rows_[r]) {
            const PanelKey& key = panel_keys()[static_cast<std::size_t>(index)];
            if (key.kind != PanelKeyKind::answer) {
                row.keys.push_back(index);
            } else if (key.byte < cells) {
                scan_stops_.push_back({static_cast<int>(r), {index}, true});
            }
        }
        if (!row.keys.empty()) {
            scan_stops_.push_back(std::move(row));
        }
    }
    if (scan_stop_ >= static_cast<int>(scan_stops_.size())) {
        scan_stop_ = 0;
        scan_in_row_ = false;
    }
    if (scan_in_row_ &&
        (scan_stops_[static_cast<std::size_t>(scan_stop_)].cell ||
         scan_at_ >= static_cast<int>(scan_stops_[static_cast<std::size_t>(scan_stop_)].keys.size()))) {
        scan_in_row_ = false;
    }
}

void InputModel::set_layout(ViewLayout layout)
{
    // Another arrangement: scanning starts again at its first stop.
    if (layout.arrangement != layout_.arrangement) {
        scan_stop_ = 0;
        scan_in_row_ = false;
    }
    layout_ = std::move(layout);
    rows_ = rows_of(layout_);
    const std::vector<int> order = focus_order();
    if (focus_ && std::find(order.begin(), order.end(), *focus_) == order.end()) {
        focus_.reset();
    }
    if (focus_due_ != FocusDue::none && !order.empty()) {
        focus_ = focus_due_ == FocusDue::first ? order.front() : order.back();
        focus_due_ = FocusDue::none;
    }
    build_scan_stops();
}

std::vector<int> InputModel::focus_order() const
{
    std::vector<int> order;
    for (const std::vector<int>& row : rows_) {
        order.insert(order.end(), row.begin(), row.end());
    }
    return order;
}

InputAnswer InputModel::focus_moved_to(int index, InputTime /*now*/)
{
    InputAnswer answer;
    const std::vector<int> order = focus_order();
    if (focus_ != index && std::find(order.begin(), order.end(), index) != order.end()) {
        focus_ = index;
        focus_due_ = FocusDue::none;
        answer.focus = true;
    }
    return answer;
}

std::optional<int> InputModel::focused() const
{
    return focus_;
}

// Tab goes from the typing field to the first key and on to the last, then
// back to the typing field; Shift+Tab the other way round. A hidden panel is
// shown first; its first (or last) key takes the focus once it is laid out.
void InputModel::move_focus(bool backwards, InputAnswer& answer)
{
    answer.focus = true;
    if (!panel_shown_) {
        set_panel(true, answer);
        focus_due_ = backwards ? FocusDue::last : FocusDue::first;
        return;
    }
    const std::vector<int> order = focus_order();
    const auto at = focus_ ? std::find(order.begin(), order.end(), *focus_) : order.end();
    if (at == order.end()) {
        focus_ = order.empty() ? std::nullopt : std::optional<int>(backwards ? order.back() : order.front());
    } else if (backwards) {
        focus_ = at == order.begin() ? std::nullopt : std::optional<int>(*(at - 1));
    } else {
        focus_ = at + 1 == order.end() ? std::nullopt : std::optional<int>(*(at + 1));
    }
}

void InputModel::unfocus(InputAnswer& answer)
{
    if (focus_ || focus_due_ != FocusDue::none) {
        focus_.reset();
        focus_due_ = FocusDue::none;
        answer.focus = true;
    }
}

InputAnswer InputModel::set_scanning(bool on, InputTime now)
{
    InputAnswer answer;
    if (on == scanning_) {
        return answer;
    }
    if (on) {
        start_scan(now, answer);
    } else {
        scanning_ = false;
        scan_next_.reset();
        answer.highlight = true;
    }
    // Scanning has an arrangement of its own.
    answer.panel = answer.panel || panel_shown_;
    answer.look = true;
    return answer;
}

void InputModel::start_scan(InputTime now, InputAnswer& answer)
{
    scanning_ = true;
    if (!panel_shown_) {
        set_panel(true, answer);
    }
    unfocus(answer);
    restart_scan(now, answer);
}

// Back to the first stop of the ring, highlighted for a whole step.
void InputModel::restart_scan(InputTime now, InputAnswer& answer)
{
    scan_in_row_ = false;
    scan_stop_ = 0;
    scan_at_ = 0;
    schedule_scan_step(now);
    highlight_changed(answer);
}

// Scanning's next step, a step from now; none while the voice speaks, when
// voice_speaking sets it once the voice has finished.
void InputModel::schedule_scan_step(InputTime now)
{
    scan_next_ = voice_speaking_ ? std::nullopt : std::optional<InputTime>(now + settings_.scan_step_ms);
}

// A row picked, or the highlighted cell or key typed; false for a press too
// soon after the last.
bool InputModel::switch_press(InputTime now, InputAnswer& answer)
{
    if (last_press_ && now - *last_press_ < bounce_ms()) {
        return false;
    }
    last_press_ = now;
    if (scan_stops_.empty()) {
        return true;
    }
    const ScanStop& stop = scan_stops_[static_cast<std::size_t>(scan_stop_)];
    if (!stop.cell && !scan_in_row_) {
        scan_in_row_ = true;
        scan_at_ = 0;
    } else {
        const int index = stop.keys[static_cast<std::size_t>(scan_in_row_ ? scan_at_ : 0)];
        // Back to the rows, the same row highlighted first; a whole answer
        // typed starts the ring again.
        scan_in_row_ = false;
        scan_at_ = 0;
        if (stop.cell) {
            scan_stop_ = 0;
        }
        tap(index, now, answer);
        if (!scanning_) {
            return true;
        }
    }
    schedule_scan_step(now);
    highlight_changed(answer);
    return true;
}

void InputModel::scan_step(InputTime now, InputAnswer& answer)
{
    scan_next_ = now + settings_.scan_step_ms;
    if (scan_stops_.empty()) {
        return;
    }
    if (!scan_in_row_) {
        scan_stop_ = (scan_stop_ + 1) % static_cast<int>(scan_stops_.size());
    } else if (++scan_at_ >=
               static_cast<int>(scan_stops_[static_cast<std::size_t>(scan_stop_)].keys.size())) {
        // A whole pass over the row's keys with no press: back to the rows.
        scan_in_row_ = false;
        scan_at_ = 0;
    }
    highlight_changed(answer);
}

ScanHighlight InputModel::highlight() const
{
    if (!scanning_ || scan_stops_.empty()) {
        return {};
    }
    const ScanStop& stop = scan_stops_[static_cast<std::size_t>(scan_stop_)];
    if (stop.cell) {
        return {ScanHighlight::Kind::key, stop.row, stop.keys.front()};
    }
    if (!scan_in_row_) {
        return {ScanHighlight::Kind::row, stop.row, 0};
    }
    return {ScanHighlight::Kind::key, stop.row, stop.keys[static_cast<std::size_t>(scan_at_)]};
}

void InputModel::highlight_changed(InputAnswer& answer)
{
    answer.highlight = true;
    highlight_unsaid_ = false;
    const ScanHighlight shown = highlight();
    if (shown.kind == ScanHighlight::Kind::key) {
        const PanelKey& key = panel_keys()[static_cast<std::size_t>(shown.key)];
        answer.say = key.kind == PanelKeyKind::answer ? answer_labels_.at(key.byte) : std::string(key.name);
    } else if (shown.kind == ScanHighlight::Kind::row) {
        answer.say = row_name(shown.row);
    }
}

InputAnswer InputModel::voice_speaking(bool speaking, InputTime now)
{
    InputAnswer answer;
    if (!speaking && scanning_ && highlight_unsaid_) {
        highlight_changed(answer);
        answer.highlight = false;
    }
    voice_speaking_ = speaking;
    if (speaking) {
        scan_next_.reset();
    } else if (scanning_ && !scan_next_) {
        scan_next_ = now + settings_.scan_step_ms;
    }
    return answer;
}

InputAnswer InputModel::focus_lost(InputTime /*now*/)
{
    alt_digits_.reset();
    return {};
}

InputAnswer InputModel::wake(InputTime now)
{
    InputAnswer answer;
    if (repeat_at_ && now >= *repeat_at_) {
        push(Key::backspace(), now, answer);
        *repeat_at_ += repeat_period_ms;
    }
    if (scanning_ && scan_next_ && now >= *scan_next_) {
        scan_step(now, answer);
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

void InputModel::forget_keys()
{
    keys_.clear();
    typed_line_.clear();
    InputAnswer ignored;
    release(ignored);
    alt_digits_.reset();
    drop_text_ = false;
}

bool InputModel::cursor_lit(InputTime now) const
{
    return !settings_.blink || std::max<InputTime>(now - blink_start_, 0) / blink_period_ms % 2 == 0;
}

std::optional<InputTime> InputModel::next_wake(InputTime now) const
{
    std::optional<InputTime> wake_at;
    const auto consider = [&wake_at, now](InputTime at) {
        at = std::max(at, now);
        wake_at = wake_at ? std::min(*wake_at, at) : at;
    };
    if (settings_.blink) {
        consider(now + blink_period_ms - std::max<InputTime>(now - blink_start_, 0) % blink_period_ms);
    }
    if (repeat_at_) {
        consider(*repeat_at_);
    }
    if (scanning_ && scan_next_) {
        consider(*scan_next_);
    } else if (scanning_ && voice_speaking_) {
        consider(now + voice_check_ms);
    }
    return wake_at;
}

void InputModel::push(Key key, InputTime now, InputAnswer& answer)
{
    keys_.push_back(key);
    ++answer.keys;
    // The cursor stays lit while the pupil types.
    blink_start_ = now;
    // The line as typed, for reading it back.
    if (key.kind == Key::Kind::character) {
        typed_line_ += static_cast<char>(key.code);
    } else if (key.kind == Key::Kind::backspace) {
        if (!typed_line_.empty()) {
            typed_line_.pop_back();
        }
    } else {
        typed_line_.clear();
    }
}

}  // namespace pelixar

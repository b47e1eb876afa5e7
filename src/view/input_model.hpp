// Every rule between a pupil's devices and the lesson's keys, for both
// frontends: the window turns SDL's events into the events below, the page
// turns the browser's, and each shows what the model says. The model needs no
// display, so each rule is tested alone.
//
// Contract:
// - Each event is answered at once, inside its handling: the lesson's keys it
//   typed wait, in order, in the model's queue (take_key), and the answer
//   says what else the frontend must do now (switch full screen, switch the
//   voice, say the last utterance again), so that full screen and speech start
//   within the pupil's own gesture, and which part of the view to draw again.
// - Time is a frontend's clock in milliseconds, given with every event;
//   next_wake says when the model must be woken (wake) with no event: the
//   cursor's next blink, a held key's next repeat.
// - Typed text becomes code page 437 bytes, a character the code page lacks
//   dropped. Enter and Backspace type those keys, held ones repeating as the
//   system repeats them; Alt+Enter and F11 switch full screen, F2 switches the
//   voice, F3 says the last utterance again (none of them types, nor repeats).
// - Alt held while digits are typed on the keypad types one character when
//   Alt is released: digits with a leading 0 are a Windows-1252 code (Alt+0176
//   is "°"), without it a code page 437 code (Alt+248 is "°"). The character
//   is typed as its code page 437 byte, or not at all where the code page
//   lacks it or the number is none (no digits, 0, over 255). Text that the
//   system types for the same number is dropped.
// - The key panel (key_panel.hpp): a pointer pressed on a key presses it, and
//   the key is let go when the pointer is lifted or slides off it; a held
//   Backspace repeats. A key may also be pressed with no pointer (a focused
//   key, an assistive technology's click). Shift makes the next letter a
//   capital; "tastiera" shows and hides the panel; "voce" switches the voice.
//   A pointer pressed where there is no key shows a hidden panel (every
//   pointer in the window, the first touch in the page); a physical key hides
//   a shown one, since a keyboard is there.
// - Tab and Shift+Tab move the keyboard's focus through the panel's keys in
//   the order they are seen (rows top to bottom, keys left to right) and back
//   to the typing field, showing a hidden panel first; Enter and Space press
//   the focused key; Escape, or any other key, takes the focus back to the
//   typing field (the key then does what it does there). Neither Tab nor the
//   keys of a focused panel hide it.
// - One-switch scanning (a setting, the panel's scanning key, F6): the panel
//   is laid out in scanning's arrangement (PanelView::scanning). The answers
//   the line being read offers (offer) are highlighted first, one cell each,
//   and a press of the switch (Space, Enter, a pointer pressed anywhere) types
//   the highlighted answer and Enter; at a wait for Enter the first cell is
//   Enter. Then the rows are highlighted in turn, a step apart; a press picks
//   the highlighted row, whose keys are then highlighted in turn, and a press
//   types the highlighted key and goes back to the rows at the same row; the
//   last key of a row ("righe"), or a full pass over the row's keys with no
//   press, goes back to the rows too. Each new offer starts again at the first
//   cell. A press within bounce_ms of the last is ignored (a shaking hand).
//   While the voice speaks (voice_speaking), scanning waits; each highlight is
//   said, when the voice is on, by its name. The switch never switches
//   scanning off: F6 does, or the setting.
// - F4 and the panel's "ascolta" key ask for the line typed so far to be read
//   back (typed_line); "ripeti" says the last utterance again, as F3 does.
// - The typing cursor blinks, and stays lit for a full period after each key
//   typed; with blinking off (reduced motion) it stays lit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keyboard.hpp"
#include "view/key_panel.hpp"

namespace pelixar {

// Milliseconds of a frontend's clock.
using InputTime = std::int64_t;

// The physical keys the model tells apart; every other key is `other`.
enum class InputKey {
    other,
    enter,
    backspace,
    tab,
    escape,
    space,
    alt,
    f2,
    f3,
    f4,
    f6,
    f11,
    modifier,  // Shift, Control and the like, which do nothing alone
    keypad_0,
    keypad_1,
    keypad_2,
    keypad_3,
    keypad_4,
    keypad_5,
    keypad_6,
    keypad_7,
    keypad_8,
    keypad_9,
};

struct KeyModifiers {
    bool alt = false;
    bool shift = false;
};

enum class PointerKind { mouse, touch };

// When a pointer pressed where there is no key shows a hidden panel.
enum class PointerShowsPanel { every_press, first_touch };

struct InputSettings {
    // What the panel shows while it is not shown whole: nothing (the window)
    // or the key that shows it and the voice's (the page).
    PanelView hidden_view = PanelView::hidden;
    PointerShowsPanel pointer_shows_panel = PointerShowsPanel::every_press;
    bool scanning = false;  // one-switch scanning from the start
    InputTime scan_step_ms = 1200;
    bool blink = true;  // false where the system asks for reduced motion
};

// What scanning highlights: nothing (scanning is off), a row of the panel, or
// a key of that row.
struct ScanHighlight {
    enum class Kind { none, row, key };
    Kind kind = Kind::none;
    int row = 0;  // index in rows()
    int key = 0;  // index in panel_keys(), for a key
    friend bool operator==(const ScanHighlight&, const ScanHighlight&) = default;
};

// What an event asks of the frontend besides the keys it queued.
struct InputAnswer {
    bool taken = false;        // the event was the model's: nothing else may act on it
    int keys = 0;              // lesson keys it added to the queue
    bool full_screen = false;  // switch full screen
    bool voice = false;        // switch the voice on or off
    bool repeat = false;       // say the last utterance again
    bool panel = false;        // the panel was shown or hidden: lay the view out again
    bool look = false;         // Shift or the key held down changed: draw the keys again
    bool read_back = false;    // read back the line typed so far (typed_line)
    bool focus = false;        // the keyboard's focus moved (focused)
    bool highlight = false;    // scanning's highlight changed (highlight)
    std::string say;           // words to say at once when the voice is on (UTF-8)

    // Each flag is set when either answer sets it; the keys add up, and the
    // later answer's words, if any, are the ones to say.
    InputAnswer& operator+=(const InputAnswer& other);
};

// The answer's flags by the names the page reads them by: every flag is
// merged (operator+=) and written (append_answer_json) from this table alone.
struct InputAnswerFlag {
    std::string_view name;
    bool InputAnswer::*member;
};
inline constexpr InputAnswerFlag input_answer_flags[] = {
    {"taken", &InputAnswer::taken},         {"fullScreen", &InputAnswer::full_screen},
    {"voice", &InputAnswer::voice},         {"repeat", &InputAnswer::repeat},
    {"panel", &InputAnswer::panel},         {"look", &InputAnswer::look},
    {"readBack", &InputAnswer::read_back},  {"focus", &InputAnswer::focus},
    {"highlight", &InputAnswer::highlight},
};

// Appends the answer's members to out as a JSON object's members, each
// followed by a comma: "taken":B,...,"keys":N,"say":TEXT,
void append_answer_json(std::string& out, const InputAnswer& answer);

class InputModel {
public:
    explicit InputModel(InputSettings settings = {}, InputTime now = 0);

    InputAnswer key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now);
    InputAnswer key_up(InputKey key, InputTime now);
    InputAnswer text(std::string_view utf8, InputTime now);
    InputAnswer character(char32_t c, InputTime now);
    // A point of the output, in the pixels the layout (set_layout) is in.
    InputAnswer pointer_down(int x, int y, PointerKind kind, InputTime now);
    InputAnswer pointer_move(int x, int y, InputTime now);
    InputAnswer pointer_up(InputTime now);
    // Key `index` of panel_keys() pressed with no pointer: it is let go at once.
    InputAnswer press_panel_key(int index, InputTime now);
    // The frontend lost the keyboard's focus: a held Alt's release may never come.
    InputAnswer focus_lost(InputTime now);
    // The keyboard's focus moved to key `index` of panel_keys() by other means
    // than Tab (an assistive technology's own navigation): the key keeps it,
    // and Enter and Space press it, as after Tab.
    InputAnswer focus_moved_to(int index, InputTime now);
    // At next_wake or later: a held key's repeat.
    InputAnswer wake(InputTime now);
    // Shows or hides the panel as a frontend decides (a touch screen at start).
    InputAnswer show_panel(bool shown, InputTime now);
    // Switches one-switch scanning on or off, as its key does.
    InputAnswer set_scanning(bool on, InputTime now);
    // Whether the voice is speaking now; scanning waits while it does.
    InputAnswer voice_speaking(bool speaking, InputTime now);
    // What the line the lesson reads now offers, for scanning's answer cells;
    // scanning starts again at its first cell, which is said only once the
    // voice is quiet (voice_speaking), so as not to cut short the lesson's own
    // words for the line.
    InputAnswer offer(const LineOffer& line, InputTime now);

    // Where the frontend last laid out the view, for the pointer's keys, the
    // focus's order and scanning's rows.
    void set_layout(ViewLayout layout);
    [[nodiscard]] const ViewLayout& layout() const { return layout_; }
    // The layout's keys by rows, top to bottom, each left to right.
    [[nodiscard]] const std::vector<std::vector<int>>& rows() const { return rows_; }

    // The lesson's next key, if one is queued.
    std::optional<Key> take_key();
    [[nodiscard]] int queued_keys() const { return static_cast<int>(keys_.size()); }
    // Drops the queued keys and lets go any held key: a new run starts afresh.
    void forget_keys();

    [[nodiscard]] bool panel_shown() const { return panel_shown_; }
    [[nodiscard]] PanelView panel_view() const
    {
        if (!panel_shown_) {
            return settings_.hidden_view;
        }
        return scanning_ ? PanelView::scanning : PanelView::shown;
    }
    // The labels of the answer cells (UTF-8), as PanelState takes them.
    [[nodiscard]] const std::vector<std::string>& answer_labels() const { return answer_labels_; }
    [[nodiscard]] bool shifted() const { return shifted_; }
    [[nodiscard]] std::optional<int> pressed() const { return pressed_; }
    // The key with the keyboard's focus; none when the typing field has it.
    [[nodiscard]] std::optional<int> focused() const;
    [[nodiscard]] bool scanning() const { return scanning_; }
    [[nodiscard]] ScanHighlight highlight() const;
    // The line typed since the last Enter, in code page 437, as its keys typed it.
    [[nodiscard]] const std::string& typed_line() const { return typed_line_; }
    [[nodiscard]] bool cursor_lit(InputTime now) const;
    // When wake must be called if no event comes before; none when no time
    // matters (a steady cursor, nothing held, no scanning).
    [[nodiscard]] std::optional<InputTime> next_wake(InputTime now) const;

    static constexpr InputTime blink_period_ms = 530;
    // A held Backspace of the panel repeats as a physical key does.
    static constexpr InputTime repeat_delay_ms = 500;
    static constexpr InputTime repeat_period_ms = 50;
    static constexpr InputTime scan_bounce_ms = 250;
    // The bounce guard: scan_bounce_ms, but never more than half a step, so
    // that every highlight can be picked.
    [[nodiscard]] InputTime bounce_ms() const { return std::min(scan_bounce_ms, settings_.scan_step_ms / 2); }
    // How often a waiting scan asks again whether the voice has finished.
    static constexpr InputTime voice_check_ms = 100;

private:
    // One stop of scanning's ring: an answer cell, typed by a press, or a
    // row, picked by a press.
    struct ScanStop {
        int row = 0;  // in rows()
        std::vector<int> keys;
        bool cell = false;
    };

    void push(Key key, InputTime now, InputAnswer& answer);
    InputAnswer switch_key_down(bool repeat, InputTime now);
    bool focused_key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now,
                          InputAnswer& answer);
    void typing_key_down(InputKey key, KeyModifiers modifiers, bool repeat, InputTime now,
                         InputAnswer& answer);
    void type_answer(int place, InputTime now, InputAnswer& answer);
    void build_scan_stops();
    void restart_scan(InputTime now, InputAnswer& answer);
    void press(int index, InputTime now, InputAnswer& answer);
    void tap(int index, InputTime now, InputAnswer& answer);
    void release(InputAnswer& answer);
    void set_panel(bool shown, InputAnswer& answer);
    void move_focus(bool backwards, InputAnswer& answer);
    void unfocus(InputAnswer& answer);
    bool switch_press(InputTime now, InputAnswer& answer);
    void start_scan(InputTime now, InputAnswer& answer);
    void scan_step(InputTime now, InputAnswer& answer);
    void schedule_scan_step(InputTime now);
    void highlight_changed(InputAnswer& answer);
    [[nodiscard]] std::vector<int> focus_order() const;
    std::optional<std::uint8_t> finish_alt_number();

    InputSettings settings_;
    std::deque<Key> keys_;
    ViewLayout layout_;
    bool panel_shown_ = false;
    bool touched_ = false;
    bool shifted_ = false;
    std::optional<int> pressed_;
    std::optional<InputTime> repeat_at_;  // when a held Backspace of the panel next repeats
    InputTime blink_start_ = 0;
    std::optional<std::string> alt_digits_;  // the keypad digits typed while Alt is held
    bool drop_text_ = false;  // the key's own text is not typed: an Alt number, a key pressed by the keyboard
    std::vector<std::vector<int>> rows_;
    LineOffer offer_;
    std::vector<std::string> answer_labels_;
    std::vector<ScanStop> scan_stops_;
    // The focused key; or, as soon as the panel is laid out, its first or last key.
    std::optional<int> focus_;
    enum class FocusDue { none, first, last };
    FocusDue focus_due_ = FocusDue::none;
    std::string typed_line_;
    // Scanning: its stops, or the keys of stop scan_stop_ when scan_in_row_,
    // the highlighted one at scan_at_ (a key's place in the row).
    bool scanning_ = false;
    bool scan_in_row_ = false;
    int scan_stop_ = 0;
    int scan_at_ = 0;
    std::optional<InputTime> scan_next_;  // the next step; none while the voice speaks
    std::optional<InputTime> last_press_;
    bool voice_speaking_ = false;
    bool highlight_unsaid_ = false;  // a new line's first cell, said once the voice is quiet
};

// The accessible name of row `row` (from 0) of the panel: "riga 1" for the first.
std::string row_name(int row);

// Whether ms is a step of scanning the model takes: from 300 ms to 20 s.
bool valid_scan_step(long long ms);

// The step a setting's text asks for (`pelixar --passo MS`, the page's
// ?passo=MS): a whole number of milliseconds, all of the text, when it is a
// step the model takes; none for any other text.
std::optional<InputTime> scan_step_in(std::string_view text);

// The byte an Alt number types: digits with a leading 0 are a Windows-1252
// code, without it a code page 437 code; nullopt for none.
std::optional<std::uint8_t> alt_number_byte(std::string_view digits);

}  // namespace pelixar

// What the page script calls for every event of the keyboard, the pointer and
// the key panel: the page turns the browser's event into the input model's
// and draws what the answer says; every rule stands in the model. Each answer
// is a JSON text valid until the next call: the input model's answer
// (append_answer_json: its flags by their names in input_answer_flags, then
// "keys" and "say"), then the model's state the page draws:
//   {..., "panelShown": B, "shifted": B, "scanning": B, "wake": MS}
// The page keeps the browser from acting on a taken event too, does what
// fullScreen, voice, repeat, readBack (pelixar_input_read_back's words) and
// say ask at once, within the pupil's gesture, and moves the keyboard's focus
// (pelixar_input_focus) on focus and highlight; wake: when to call
// pelixar_input_wake (the page's clock, performance.now()), null for never.

#include <emscripten/emscripten.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "view/json_text.hpp"
#include "web/page_answer.hpp"
#include "web/page_input.hpp"

namespace pelixar {

InputModel& page_input()
{
    static InputModel model = page_input_model({});
    return model;
}

InputModel page_input_model(InputSettings settings, InputTime now)
{
    // The page always shows the key that shows the panel; the panel itself
    // comes at the first touch, or from the start on a touch screen.
    settings.hidden_view = PanelView::toggle_only;
    settings.pointer_shows_panel = PointerShowsPanel::first_touch;
    return InputModel(settings, now);
}

std::function<std::string(std::string_view)>& page_read_back()
{
    static std::function<std::string(std::string_view)> words;
    return words;
}

}  // namespace pelixar

namespace {

using pelixar::InputKey;

pelixar::InputTime input_time(double page_ms)
{
    return static_cast<pelixar::InputTime>(std::floor(page_ms));
}

void append_flag(std::string& out, std::string_view name, bool value)
{
    pelixar::append_json_string(out, name);
    out += value ? ":true," : ":false,";
}

const char* answer_json(const pelixar::InputAnswer& answer, double page_ms)
{
    const pelixar::InputModel& model = pelixar::page_input();
    std::string out = "{";
    pelixar::append_answer_json(out, answer);
    append_flag(out, "panelShown", model.panel_shown());
    append_flag(out, "shifted", model.shifted());
    append_flag(out, "scanning", model.scanning());
    const auto wake = model.next_wake(input_time(page_ms));
    out += "\"wake\":" + (wake ? std::to_string(*wake) : std::string("null")) + '}';
    return pelixar::page_answer(std::move(out));
}

// The browser's names for the keys the model tells apart: the keypad's digits
// by their KeyboardEvent.code (so that they count with Num Lock off too), the
// others by their KeyboardEvent.key.
constexpr std::pair<std::string_view, InputKey> dom_codes[] = {
    {"Numpad0", InputKey::keypad_0}, {"Numpad1", InputKey::keypad_1}, {"Numpad2", InputKey::keypad_2},
    {"Numpad3", InputKey::keypad_3}, {"Numpad4", InputKey::keypad_4}, {"Numpad5", InputKey::keypad_5},
    {"Numpad6", InputKey::keypad_6}, {"Numpad7", InputKey::keypad_7}, {"Numpad8", InputKey::keypad_8},
    {"Numpad9", InputKey::keypad_9},
};
constexpr std::pair<std::string_view, InputKey> dom_keys[] = {
    {"Enter", InputKey::enter},
    {"Backspace", InputKey::backspace},
    {"Tab", InputKey::tab},
    {"Escape", InputKey::escape},
    {" ", InputKey::space},
    {"Alt", InputKey::alt},
    {"F2", InputKey::f2},
    {"F3", InputKey::f3},
    {"F4", InputKey::f4},
    {"F6", InputKey::f6},
    {"F11", InputKey::f11},
    {"Shift", InputKey::modifier},
    {"Control", InputKey::modifier},
    {"Meta", InputKey::modifier},
    {"CapsLock", InputKey::modifier},
    {"AltGraph", InputKey::modifier},
};

template <std::size_t N>
void append_names(std::string& out, const std::pair<std::string_view, InputKey> (&names)[N])
{
    out += '{';
    for (const auto& [name, key] : names) {
        pelixar::append_json_string(out, name);
        out += ':' + std::to_string(static_cast<int>(key)) + ',';
    }
    out.back() = '}';
}

InputKey input_key(int key)
{
    return key > 0 && key <= static_cast<int>(InputKey::keypad_9) ? static_cast<InputKey>(key)
                                                                  : InputKey::other;
}

}  // namespace

extern "C" {

// {"codes": {CODE: N, ...}, "keys": {KEY: N, ...}}: the number to hand
// pelixar_input_key_down and _up for a browser key; 0 for any other key.
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_key_names()
{
    std::string out = "{\"codes\":";
    append_names(out, dom_codes);
    out += ",\"keys\":";
    append_names(out, dom_keys);
    out += '}';
    return pelixar::page_answer(std::move(out));
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_key_down(int key, int alt, int shift, int repeat, double now)
{
    return answer_json(
        pelixar::page_input().key_down(input_key(key), {alt != 0, shift != 0}, repeat != 0, input_time(now)),
        now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_key_up(int key, double now)
{
    return answer_json(pelixar::page_input().key_up(input_key(key), input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_character(int code_point, double now)
{
    const pelixar::InputAnswer answer =
        code_point < 0 ? pelixar::InputAnswer{}
                       : pelixar::page_input().character(static_cast<char32_t>(code_point), input_time(now));
    return answer_json(answer, now);
}

// x and y in CSS pixels from the stage's corner, where the layout's are.
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_pointer_down(int x, int y, int touch, double now)
{
    const auto kind = touch != 0 ? pelixar::PointerKind::touch : pelixar::PointerKind::mouse;
    return answer_json(pelixar::page_input().pointer_down(x, y, kind, input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_pointer_move(int x, int y, double now)
{
    return answer_json(pelixar::page_input().pointer_move(x, y, input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_pointer_up(double now)
{
    return answer_json(pelixar::page_input().pointer_up(input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_panel_key(int index, double now)
{
    return answer_json(pelixar::page_input().press_panel_key(index, input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_focus_lost(double now)
{
    return answer_json(pelixar::page_input().focus_lost(input_time(now)), now);
}

// A key of the panel took the keyboard's focus from an assistive technology.
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_focus_moved(int index, double now)
{
    return answer_json(pelixar::page_input().focus_moved_to(index, input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_wake(double now)
{
    return answer_json(pelixar::page_input().wake(input_time(now)), now);
}

EMSCRIPTEN_KEEPALIVE int pelixar_input_cursor_lit(double now)
{
    return pelixar::page_input().cursor_lit(input_time(now)) ? 1 : 0;
}

// When to call pelixar_input_wake if no event comes before; -1 for never.
EMSCRIPTEN_KEEPALIVE double pelixar_input_next_wake(double now)
{
    const auto wake = pelixar::page_input().next_wake(input_time(now));
    return wake ? static_cast<double>(*wake) : -1.0;
}

// The page's settings, once it has loaded: one-switch scanning from the start,
// the text of its step (?passo=, null without it; the default where it is not
// a step the model takes), a blinking cursor or a steady one, and the panel
// shown from the start (a touch screen).
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_start(int scanning, const char* step_text, int blink,
                                                     int panel_shown, double now)
{
    pelixar::InputSettings settings;
    settings.scanning = scanning != 0;
    if (const auto step = step_text != nullptr ? pelixar::scan_step_in(step_text) : std::nullopt) {
        settings.scan_step_ms = *step;
    }
    settings.blink = blink != 0;
    pelixar::page_input() = pelixar::page_input_model(settings, input_time(now));
    pelixar::InputAnswer answer =
        pelixar::page_input().show_panel(panel_shown != 0 || settings.scanning, input_time(now));
    // The page lays out and places the focus afresh for the model it starts with.
    answer.panel = true;
    answer.highlight = settings.scanning;
    return answer_json(answer, now);
}

EMSCRIPTEN_KEEPALIVE const char* pelixar_input_voice_speaking(int speaking, double now)
{
    return answer_json(pelixar::page_input().voice_speaking(speaking != 0, input_time(now)), now);
}

// Where the keyboard's focus belongs: {"key": INDEX} for a key of the panel,
// {"row": INDEX} for a row of pelixar_input_rows (scanning's highlight), {}
// for the typing field.
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_focus()
{
    const pelixar::InputModel& model = pelixar::page_input();
    const pelixar::ScanHighlight highlight = model.highlight();
    if (const auto focused = model.focused()) {
        return pelixar::page_answer("{\"key\":" + std::to_string(*focused) + '}');
    }
    if (highlight.kind == pelixar::ScanHighlight::Kind::key) {
        return pelixar::page_answer("{\"key\":" + std::to_string(highlight.key) + '}');
    }
    if (highlight.kind == pelixar::ScanHighlight::Kind::row) {
        return pelixar::page_answer("{\"row\":" + std::to_string(highlight.row) + '}');
    }
    return pelixar::page_answer("{}");
}

// The panel's rows as laid out last, in the order they are seen: [{"name":
// "riga 1", "keys": [INDEX, ...]}, ...].
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_rows()
{
    const auto& rows = pelixar::page_input().rows();
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += r == 0 ? "{\"name\":" : ",{\"name\":";
        pelixar::append_json_string(out, pelixar::row_name(static_cast<int>(r)));
        out += ",\"keys\":[";
        for (std::size_t k = 0; k < rows[r].size(); ++k) {
            out += (k == 0 ? "" : ",") + std::to_string(rows[r][k]);
        }
        out += "]}";
    }
    out += ']';
    return pelixar::page_answer(std::move(out));
}

// The words for the line typed so far, read back; empty where the page has
// no words for it.
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_read_back()
{
    const auto& words = pelixar::page_read_back();
    return pelixar::page_answer(words ? words(pelixar::page_input().typed_line()) : std::string());
}

// The labels of scanning's answer cells, in their order: ["TRIANGOLO", ...].
EMSCRIPTEN_KEEPALIVE const char* pelixar_input_answers()
{
    std::string out = "[";
    for (const std::string& label : pelixar::page_input().answer_labels()) {
        out += out.size() == 1 ? "" : ",";
        pelixar::append_json_string(out, label);
    }
    out += ']';
    return pelixar::page_answer(std::move(out));
}

EMSCRIPTEN_KEEPALIVE int pelixar_input_queued_keys()
{
    return pelixar::page_input().queued_keys();
}
}

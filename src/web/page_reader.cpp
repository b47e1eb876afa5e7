#include "web/page_reader.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "screen/cp437.hpp"
#include "screen/surface.hpp"
#include "web/page_answer.hpp"

namespace pelixar {

namespace {

// The keyboard of the run going on, which the page's questions are about.
ScreenReaderKeyboard* current = nullptr;

}  // namespace

ScreenReaderKeyboard::ScreenReaderKeyboard(Keyboard& keys) : PassingKeyboard(keys)
{
    current = this;
}

ScreenReaderKeyboard::~ScreenReaderKeyboard()
{
    if (current == this) {
        current = nullptr;
    }
}

// The surface is shown (and the page asks about it) while the wrapped
// keyboard waits; the key that comes then edits the line.
Key ScreenReaderKeyboard::next_key(const Surface& screen)
{
    screen_ = &screen;
    const Key key = PassingKeyboard::next_key(screen);
    typed_.apply(key);
    if (key.kind == Key::Kind::enter) {
        place_.clear();
    }
    return key;
}

}  // namespace pelixar

extern "C" {

// The line typed so far at the wait going on, in UTF-8 (empty after Enter).
// The answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pelixar_typed_line()
{
    using pelixar::current;
    const bool typing = current != nullptr && !current->typed().ended();
    return pelixar::page_answer(typing ? pelixar::cp437_to_utf8(current->typed().text()) : std::string());
}

// The screen's 25 text rows read back from its pixels, in UTF-8, each ended
// by a line feed, then, where the question points at a place on the picture,
// that place in words on a line of its own; empty when no surface is shown.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pelixar_screen_text()
{
    using pelixar::current;
    if (current == nullptr || current->screen() == nullptr) {
        return pelixar::page_answer(std::string());
    }
    std::string text = pelixar::surface_text(*current->screen());
    if (!current->place().empty()) {
        text += pelixar::cp437_to_utf8(current->place()) + "\n";
    }
    return pelixar::page_answer(text);
}
}

// What a screen reader gets of the page: the line being typed, for the page's
// text field, and the screen's 25 text rows, for the page's hidden copy of
// the screen. ScreenReaderKeyboard hands on the keys of the keyboard it wraps
// and follows them, so that the page can ask for both (pelixar_typed_line,
// pelixar_screen_text) each time a surface is shown.
#pragma once

#include <string>
#include <string_view>

#include "screen/keyboard.hpp"
#include "screen/line_input.hpp"

namespace pelixar {

class ScreenReaderKeyboard : public PassingKeyboard {
public:
    // keys must outlive this keyboard; while it lives, the page's questions
    // are answered from it.
    explicit ScreenReaderKeyboard(Keyboard& keys);
    ~ScreenReaderKeyboard() override;
    ScreenReaderKeyboard(const ScreenReaderKeyboard&) = delete;
    ScreenReaderKeyboard& operator=(const ScreenReaderKeyboard&) = delete;

    Key next_key(const Surface& screen) override;
    // Where the question points on the picture, kept until the line it goes
    // with ends, so that the page's copy of the screen says it below the rows.
    void announce(std::string_view cp437_words) override
    {
        place_ = cp437_words;
        PassingKeyboard::announce(cp437_words);
    }
    [[nodiscard]] const std::string& place() const { return place_; }

    [[nodiscard]] const TypedLine& typed() const { return typed_; }
    // The surface of the key wait going on, or null.
    [[nodiscard]] const Surface* screen() const { return screen_; }

private:
    TypedLine typed_;
    const Surface* screen_ = nullptr;
    std::string place_;
};

}  // namespace pelixar

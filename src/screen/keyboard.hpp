// The keyboard as the lesson sees it: one blocking call that returns the next
// key. A frontend shows the surface (and, while a line is typed, a cursor of
// its own at the surface's text cursor) before it waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelixar {

class Surface;

struct Key {
    enum class Kind { character, enter, backspace };
    Kind kind = Kind::enter;
    std::uint8_t code = 0;  // the code page 437 byte of a character key

    static constexpr Key character(std::uint8_t byte) { return {Kind::character, byte}; }
    static constexpr Key enter() { return {Kind::enter, 0}; }
    static constexpr Key backspace() { return {Kind::backspace, 0}; }
    friend bool operator==(Key, Key) = default;
};

// Which forms of a right answer count: only the one the screen shows, or its
// all-capital and its all-small form alike; and then whether the line typed
// was one of them in other capitals ("Triangolo").
enum class TakenForms { as_shown, either_case, either_case_typed_otherwise };

// An answer the screen lists for the line being read: what it is called there
// and what a pupil types for it (code page 437), Enter not included.
struct OfferedAnswer {
    std::string label;
    std::string typed;
    friend bool operator==(const OfferedAnswer&, const OfferedAnswer&) = default;
};

// What the line the lesson reads next offers: a wait for Enter alone, the
// answers its screen lists, or neither (a line of any text).
struct LineOffer {
    bool enter_wait = false;
    std::vector<OfferedAnswer> answers;
    friend bool operator==(const LineOffer&, const LineOffer&) = default;
};

// The offer of a line that waits for Enter alone.
inline LineOffer enter_wait_offer()
{
    return {true, {}};
}

class Keyboard {
public:
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    virtual ~Keyboard() = default;

    // Blocks until a key arrives. May throw ProgramEnd (the window was closed)
    // or KeysSpent (a scripted keyboard ran out of keys).
    virtual Key next_key(const Surface& screen) = 0;

    // Words (code page 437) that belong with the next line's question but
    // stand nowhere on the screen as such, for a keyboard that reads the
    // screen aloud; every other keyboard ignores them.
    virtual void announce(std::string_view /*cp437_words*/) {}

    // Words that say at once what the line just typed earned ("giusto, cento
    // punti"), code page 437, for a keyboard that reads the screen aloud: said
    // before the screen's text that follows them. Every other keyboard ignores
    // them.
    virtual void acknowledge(std::string_view /*cp437_words*/) {}

    // How the right answer that the lesson shows next is taken, for a keyboard
    // that reads it aloud; every other keyboard ignores it.
    virtual void right_answer_taken(TakenForms /*taken*/) {}

    // Told before each line is read what that line offers, for a keyboard
    // that offers whole answers (one-switch scanning); every other keyboard
    // ignores it.
    virtual void offer(const LineOffer& /*line*/) {}
};

// A keyboard that wraps another and adds something of its own: it hands the
// keyboard it wraps every key wait and everything the lesson tells, so that a
// wrapper overrides only what it adds, and a call that reaches it from the
// lesson still reaches the keyboard beneath. The wrapped keyboard must outlive
// it.
class PassingKeyboard : public Keyboard {
public:
    explicit PassingKeyboard(Keyboard& keys) : keys_(keys) {}
    Key next_key(const Surface& screen) override { return keys_.next_key(screen); }
    void announce(std::string_view cp437_words) override { keys_.announce(cp437_words); }
    void acknowledge(std::string_view cp437_words) override { keys_.acknowledge(cp437_words); }
    void right_answer_taken(TakenForms taken) override { keys_.right_answer_taken(taken); }
    void offer(const LineOffer& line) override { keys_.offer(line); }

private:
    Keyboard& keys_;
};

// Thrown by end_program and by a frontend whose window is closed; unwinds to
// main, which exits 0. A closed window is gone at once: nothing more is said
// or shown for it.
enum class EndedBy { program, closed_window };
struct ProgramEnd {
    EndedBy by = EndedBy::program;
};

// Thrown by a scripted keyboard when its script is spent: the run stops while
// the program waits for a key.
struct KeysSpent {};

}  // namespace pelixar

// A seeded pupil: for the prompt in view, the next line it types, as keys.
// Each run it takes a temperament, from diligent to chaotic, that weighs right
// answers, wrong answers, empty lines, the command words, long lines, control
// bytes and Backspace storms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keyboard.hpp"
#include "soak/prompt_view.hpp"

namespace pelixar::soak {

struct Temperament {
    std::string_view name;
    // Weights per thousand lines at a question or a wait; the rest are right
    // answers (or plain Enters at a wait).
    int wrong;
    int empty;
    int back_to_menu;  // "*"
    int leave;         // "-"
    int demo_on;       // "p"
    int demo_off;      // "no"
    int long_line;
    int control_bytes;
    int backspace_storm;
    int demo_yes;  // per thousand answers to the demo question
};

class Pupil {
public:
    explicit Pupil(std::uint64_t seed) : state_(seed) {}

    // A new run of the program: a new temperament.
    void start_run();
    [[nodiscard]] std::string_view temperament() const { return temperament_->name; }

    // The line typed at this prompt, Enter included.
    std::vector<Key> next_line(const PromptView& view);

private:
    std::uint64_t next();
    int below(int bound);
    bool chance(int per_thousand);
    std::string pick(const std::vector<std::string>& texts);
    std::string menu_choice();
    std::string demo_answer();
    std::string pause_answer();
    std::string right_answer(const PromptView& view);
    std::string junk(int length, bool any_byte);
    std::vector<Key> line_at(const PromptView& view);

    std::uint64_t state_;
    const Temperament* temperament_ = nullptr;
};

// The keys of a text followed by Enter.
std::vector<Key> typed(std::string_view text);

}  // namespace pelixar::soak

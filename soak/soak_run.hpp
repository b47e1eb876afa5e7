// The soak: a seeded pupil drives the whole program, run after run, for a
// number of keys, and before every key the program's state is checked: the
// 0-or-1 fields, the board settings after the start-up tail, the cursor inside
// the grid, the score, and what must follow each command word, menu choice and
// demo answer. "-" ends a run; the next run starts from the title screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pelixar::soak {

struct SoakReport {
    std::uint64_t seed = 0;
    long keys = 0;
    long lines = 0;
    long runs = 0;
    double seconds = 0;
    // Per menu item 1 to 6: how often it was started, and how often it came
    // back to the menu at its own end (not through "*").
    std::array<long, 7> started{};
    std::array<long, 7> finished{};
    std::array<long, 7> fewest_lines{};  // of a finished run of the item
    long questions_known = 0;            // lines typed at a question whose answers were known
    long prompts_unknown = 0;            // lines typed at a prompt the pupil did not recognise
    std::string unknown_example;         // the cursor and its row at the first of them
    std::optional<std::string> fault;    // what went wrong, with the run's last lines
};

SoakReport soak(std::uint64_t seed, long keys);

// The report in a few lines for a person.
std::string describe(const SoakReport& report);

}  // namespace pelixar::soak

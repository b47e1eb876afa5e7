/*
 * Makes up the lines a pupil types, all drawn from one pseudo-random state, so the same seed and
 * the same series of prompts give the same keys. next_line picks the text by the kind of prompt,
 * and typed turns it into keys ending in Enter. start_run must come first, because the demo
 * answers and line_at read the temperament, which is null until then. Adding, removing or
 * reordering a draw changes what a given seed replays from there on.
 */
#include "soak/pupil.hpp"

#include <array>

namespace pelixar::soak {

namespace {

// The numbers follow the field order of Temperament, which is not the order in which line_at uses
// them.
constexpr std::array<Temperament, 4> temperaments = {{
    {"diligent", 40, 20, 2, 1, 3, 3, 10, 10, 30, 300},
    {"careless", 200, 60, 8, 2, 15, 15, 30, 30, 60, 500},
    {"chaotic", 300, 100, 20, 5, 30, 30, 100, 100, 100, 500},
    {"demo watcher", 60, 30, 4, 1, 40, 5, 10, 10, 20, 900},
}};

// Lines a pupil may type at any question: names, abbreviations, letters,
// measures and numbers of every exercise, near misses among them.
const std::vector<std::string> vocabulary = {
    "TRIANGOLO", "triangolo", "Triangolo", "T",     "t",    "QUADRATO", "quadrato", "Q",
    "ROMBOIDE",  "romboide",  "Romboide",  "r",     "R",    "TRAPEZIO", "trapezio", "tri",
    "TRI",       "QU",        "qu",        "ro",    "RO",   "TRAP",     "trap",     "A",
    "a",         "O",         "o",         "retto", "f",    "F",        "90",       "90\xF8",
    "45\xF8",    "135\xF8",   "0",         "1",     "2",    "4",        "8",        "16",
    "32",        "64",        "015",       "16.0",  "8 cm", "1/4",      "-1",       "2.5",
    "&H10",      "1e1",       "P",         "NO",    "No",   "s",        "si",       "\"a,b\"",
};

}  // namespace

std::vector<Key> typed(std::string_view text)
{
    std::vector<Key> keys;
    for (const char c : text) {
        // The cast keeps bytes above 127, such as the degree sign, from turning negative where
        // char is signed.
        keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }
    keys.push_back(Key::enter());
    return keys;
}

// splitmix64: small, fast and the same on every platform.
std::uint64_t Pupil::next()
{
    // The unsigned sum wraps at 2^64, and the odd step visits every state before one repeats, so
    // any seed will do, 0 included.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

int Pupil::below(int bound)
{
    // Gives 0 to bound - 1. The bound must be above 0, since a remainder by zero is undefined.
    return static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

bool Pupil::chance(int per_thousand)
{
    // chance(850) holds for the draws 0 to 849, so 85 times in 100.
    return below(1000) < per_thousand;
}

std::string Pupil::pick(const std::vector<std::string>& texts)
{
    // The list must not be empty. A text listed more than once is picked more often, as "" is in
    // pause_answer, 3 times in 11.
    return texts[static_cast<std::size_t>(below(static_cast<int>(texts.size())))];
}

void Pupil::start_run()
{
    temperament_ = &temperaments[static_cast<std::size_t>(below(static_cast<int>(temperaments.size())))];
}

std::string Pupil::menu_choice()
{
    if (chance(850)) {
        return {static_cast<char>('1' + below(6))};
    }
    return pick({"0", "7", "-1", "2.5", "6.0", "abc", "", "p", "no", "*", "  3  ", "1,2", "&H6"});
}

std::string Pupil::demo_answer()
{
    if (chance(temperament_->demo_yes)) {
        return pick({"s", "S", " s "});
    }
    // "si" belongs here: the soak's check expects demo mode only after "s" or "S".
    return pick({"n", "N", "", "si", "SI", "p", "no", "*"});
}

std::string Pupil::pause_answer()
{
    return pick({"", "", "", "3", "1e3", "abc", "*", "-", "p", " 7 ", "1,2"});
}

std::string Pupil::right_answer(const PromptView& view)
{
    std::string answer = pick(view.right_answers);
    // Only the first character decides, so a measure such as "45" with its degree sign counts as
    // numeric.
    const bool numeric = !answer.empty() && answer.front() >= '0' && answer.front() <= '9';
    // One answer in eight gets a trailing word or outer blanks, one a ".0" or quotes, and six stay
    // plain. "16" may become "16 quadretti" or "16.0".
    switch (below(8)) {
    case 0:
        return numeric ? answer + " quadretti" : "  " + answer + "  ";
    case 1:
        return numeric ? answer + ".0" : "\"" + answer + "\"";
    default:
        return answer;
    }
}

// Printable characters, or any byte at all.
std::string Pupil::junk(int length, bool any_byte)
{
    std::string text;
    for (int i = 0; i < length; ++i) {
        text.push_back(static_cast<char>(any_byte ? below(256) : 32 + below(95)));
    }
    return text;
}

std::vector<Key> Pupil::line_at(const PromptView& view)
{
    const Temperament& t = *temperament_;
    int roll = below(1000);
    // Each call takes the next slice of the same roll. For the diligent pupil a roll of 5 goes to
    // 3 after "*", to 2 after "-", then to -1 at demo_on, so it types "p". Reordering the calls
    // moves the slices.
    const auto take = [&roll](int weight) {
        roll -= weight;
        return roll < 0;
    };
    if (take(t.back_to_menu)) {
        return typed(chance(800) ? "*" : " * ");
    }
    if (take(t.leave)) {
        return typed("-");
    }
    if (take(t.demo_on)) {
        return typed("p");
    }
    if (take(t.demo_off)) {
        return typed("no");
    }
    if (take(t.empty)) {
        return typed(chance(800) ? "" : "   ");
    }
    if (take(t.long_line)) {
        return typed(junk(40 + below(160), false));
    }
    if (take(t.control_bytes)) {
        return typed(junk(1 + below(20), true));
    }
    const bool knows = view.kind == PromptKind::question;
    // The kind is tested first, because only a question brings right answers and pick fails on an
    // empty list.
    const std::string meant = knows && !take(t.wrong) ? right_answer(view) : pick(vocabulary);
    if (take(t.backspace_storm)) {
        // Junk typed and rubbed out, sometimes with more Backspaces than
        // characters, then the line meant.
        std::vector<Key> keys;
        const int junk_length = below(50);
        for (const char c : junk(junk_length, below(2) == 0)) {
            keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
        }
        // At least one Backspace for each junk key, and up to nine more, which reach an already
        // empty line.
        const int rubs = junk_length + below(10);
        for (int i = 0; i < rubs; ++i) {
            keys.push_back(Key::backspace());
        }
        const std::vector<Key> rest = typed(meant);
        keys.insert(keys.end(), rest.begin(), rest.end());
        return keys;
    }
    if (view.kind == PromptKind::enter_wait) {
        return typed(chance(900) ? "" : meant);
    }
    return typed(meant);
}

std::vector<Key> Pupil::next_line(const PromptView& view)
{
    // The first three kinds have their own lists of texts; the others share line_at, where the
    // temperament's weights apply.
    switch (view.kind) {
    case PromptKind::menu:
        return typed(menu_choice());
    case PromptKind::demo_question:
        return typed(demo_answer());
    case PromptKind::numeric_pause:
        return typed(pause_answer());
    case PromptKind::enter_wait:
    case PromptKind::question:
    case PromptKind::unknown:
        break;
    }
    return line_at(view);
}

}  // namespace pelixar::soak

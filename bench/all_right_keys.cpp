#include "bench/all_right_keys.hpp"

#include <array>
#include <string_view>

#include "screen/numbers.hpp"

namespace pelixar::bench {

namespace {

constexpr std::string_view enter = "\n";

std::string line(std::string_view text)
{
    return std::string(text) + "\n";
}

std::string enters(int count)
{
    return repeat_char(count, '\n');
}

// The menu choice, then "n" at the demo question.
std::string choose(char item)
{
    return line(std::string(1, item)) + line("n");
}

// One pass of seven figure names; each right name is followed by the Enter
// wait between its two awards.
std::string figure_names_pass()
{
    constexpr std::array<std::string_view, 7> names = {"TRIANGOLO", "TRIANGOLO", "quadrato", "ROMBOIDE",
                                                       "TRIANGOLO", "TRIANGOLO", "TRIANGOLO"};
    std::string keys;
    for (const std::string_view name : names) {
        keys += line(name) + std::string(enter);
    }
    return keys;
}

std::string figure_names()
{
    // The wait after the grid, the four waits between the cuts and the one
    // after them; the second pass has only the four between the cuts.
    return choose('1') + enters(6) + figure_names_pass() + enters(4) + figure_names_pass();
}

std::string areas()
{
    constexpr std::array<std::string_view, 7> areas_in_cells = {"16", "4", "8", "8", "16", "8", "4"};
    // The wait after the grid and the four between the cuts.
    std::string keys = choose('2') + enters(5);
    for (const std::string_view area : areas_in_cells) {
        keys += line(area) + std::string(enter);
    }
    return keys;
}

std::string bases_and_heights()
{
    struct Measures {
        std::string_view base;
        std::string_view height;
    };
    constexpr std::array<Measures, 7> pieces = {{
        {"8", "4"},
        {"4", "2"},
        {"4", "4"},
        {"4", "2"},
        {"8", "4"},
        {"4", "4"},
        {"4", "2"},
    }};
    std::string keys = choose('3') + enters(5);
    for (const Measures& piece : pieces) {
        // Each line is shown with an Enter wait before it is measured.
        keys += std::string(enter) + line(piece.base) + std::string(enter) + line(piece.height);
    }
    return keys;
}

std::string fractions()
{
    constexpr std::array<std::string_view, 6> denominators = {"4", "16", "8", "8", "4", "8"};
    constexpr std::array<std::string_view, 6> parts_of_64 = {"32", "16", "8", "4", "2", "1"};
    std::string keys = choose('4');
    for (const std::string_view denominator : denominators) {
        keys += line("1") + line(denominator);
    }
    for (int form = 0; form < 2; ++form) {
        for (const std::string_view part : parts_of_64) {
            keys += line(part);
        }
    }
    keys += enter;
    for (const std::string_view denominator : denominators) {
        keys += line(denominator) + std::string(enter);
    }
    // The closing "invio".
    return keys + std::string(enter);
}

std::string angles()
{
    constexpr std::string_view kinds = "RRRRRAARRAAAAAOARARAAO";
    std::string keys = choose('5');
    for (const char kind : kinds) {
        const std::string degrees = kind == 'R' ? "90" : kind == 'A' ? "45" : "135";
        keys += line(std::string(1, kind)) + line(degrees + static_cast<char>(248));
    }
    // The closing wait after the last angle.
    return keys + std::string(enter);
}

std::string all_figures()
{
    constexpr std::array<std::string_view, 12> names = {
        "QUADRATO", "TRIANGOLO", "TRIANGOLO", "TRIANGOLO", "ROMBOIDE", "TRIANGOLO",
        "QUADRATO", "TRIANGOLO", "TRIANGOLO", "TRAPEZIO",  "TRAPEZIO", "TRAPEZIO",
    };
    constexpr std::array<std::string_view, 12> abbreviations = {
        "tri", "tri", "ro", "tri", "QU", "tri", "tri", "TRAP", "TRAP", "TRAP", "TRAP", "TRAP",
    };
    // The wait on the lettered board comes first.
    std::string keys = choose('6') + std::string(enter);
    for (const std::string_view name : names) {
        keys += line(name);
    }
    // The numeric pause before the coloured figures.
    keys += enter;
    for (const std::string_view abbreviation : abbreviations) {
        keys += line(abbreviation) + std::string(enter);
    }
    // The wait after the twelfth figure.
    return keys + std::string(enter);
}

}  // namespace

std::string all_right_keys()
{
    // Enter at the title screen.
    return std::string(enter) + figure_names() + areas() + bases_and_heights() + fractions() + angles() +
           all_figures();
}

}  // namespace pelixar::bench

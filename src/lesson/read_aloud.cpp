#include "lesson/read_aloud.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "lesson/prompts.hpp"
#include "lesson/pronunciation.hpp"
#include "lesson/rows.hpp"
#include "screen/surface.hpp"

namespace pelixar {
namespace {

// The blanks a phrase may hold between two of its characters.
constexpr int phrase_gap = 2;

// Where a single character is an answer rather than a label.
bool answers_stand_at(int row, int column)
{
    return is_answer_row(row) || in_right_answer_panel(row, column);
}

// A single letter, or a number on its own.
bool is_label(std::string_view phrase)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return phrase.size() == 1 || std::all_of(phrase.begin(), phrase.end(), digit);
}

// The row as the cells that count show it, every other cell a blank: a cell
// counts when it was written after the mark and reads back as a character.
// Only written cells are read back, which keeps an utterance cheap.
std::string counting_text(const Surface& screen, int row, std::uint32_t mark)
{
    std::string text(text_columns, ' ');
    for (int column = 1; column <= text_columns; ++column) {
        if (!screen.written_after(row, column, mark)) {
            continue;
        }
        // An empty cell reads back as a blank, so it needs no test of its own.
        const std::uint8_t code = screen.char_at(row, column);
        if (code != Surface::unreadable_cell) {
            text[static_cast<std::size_t>(column - 1)] = static_cast<char>(code);
        }
    }
    if (row == help_row && text.starts_with(help_line_text)) {
        std::fill_n(text.begin(), help_line_text.size(), ' ');
    }
    return text;
}

// The phrases of one row of counting text, the labels left out.
std::vector<std::string> row_phrases(const std::string& text, int row)
{
    std::vector<std::string> phrases;
    std::size_t at = text.find_first_not_of(' ');
    while (at != std::string::npos) {
        std::size_t last = at;
        for (std::size_t next = at + 1; next < text.size() && next - last <= phrase_gap + 1; ++next) {
            if (text[next] != ' ') {
                last = next;
            }
        }
        const std::string phrase = text.substr(at, last - at + 1);
        if (!is_label(phrase) || answers_stand_at(row, static_cast<int>(at) + 1)) {
            phrases.push_back(phrase);
        }
        at = text.find_first_not_of(' ', last + 1);
    }
    return phrases;
}

}  // namespace

std::string utterance(const Surface& screen, std::uint32_t mark)
{
    std::string said;
    for (int row = score_row + 1; row <= text_rows; ++row) {
        for (const std::string& phrase : row_phrases(counting_text(screen, row, mark), row)) {
            const std::string spoken = spoken_text(phrase);
            if (spoken.empty()) {
                continue;
            }
            if (!said.empty()) {
                said += said.back() == '?' ? " " : ", ";
            }
            said += spoken;
        }
    }
    return said;
}

Key ReadAloudKeyboard::next_key(const Surface& screen)
{
    if (line_starts_) {
        line_starts_ = false;
        const std::string said = utterance(screen, line_ended_at_);
        if (!said.empty() && speak_) {
            speak_(said);
        }
    }
    const Key key = keys_.next_key(screen);
    if (key.kind == Key::Kind::enter) {
        line_ended_at_ = screen.text_writes();
        line_starts_ = true;
    }
    return key;
}

}  // namespace pelixar

#include "lesson/read_aloud.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "lesson/pronunciation.hpp"
#include "screen/surface.hpp"

namespace pelixar {
namespace {

constexpr int score_row = 1;
constexpr int help_row = 23;
constexpr std::string_view help_line = "* =inizio  - =uscita";
// The blanks a phrase may hold between two of its characters.
constexpr int phrase_gap = 2;

// Where a single character is an answer rather than a label.
bool answers_stand_at(int row, int column)
{
    const bool question_rows = row == 21 || row == 22;
    const bool right_answer_panel = row >= 18 && row <= 22 && column >= 28;
    return question_rows || right_answer_panel;
}

// A single letter, or a number on its own.
bool is_label(std::string_view phrase)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return phrase.size() == 1 || std::all_of(phrase.begin(), phrase.end(), digit);
}

using RowCells = std::array<bool, text_columns>;

// The cells of a row that count: written after the mark, a character, not a blank.
RowCells counting_cells(const Surface& screen, int row, const std::string& text, std::uint32_t mark)
{
    RowCells counts{};
    for (int column = 1; column <= text_columns; ++column) {
        const auto code = static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)]);
        counts[static_cast<std::size_t>(column - 1)] = screen.written_after(row, column, mark) &&
                                                       code != ' ' && code != 0 &&
                                                       code != Surface::unreadable_cell;
    }
    if (row == help_row && std::string_view(text).starts_with(help_line)) {
        std::fill_n(counts.begin(), help_line.size(), false);
    }
    return counts;
}

// The phrases of one row, as screen text with the cells that do not count blanked.
std::vector<std::string> row_phrases(const std::string& text, const RowCells& counts, int row)
{
    std::vector<std::string> phrases;
    std::size_t at = 0;
    while (at < counts.size()) {
        if (!counts[at]) {
            ++at;
            continue;
        }
        std::size_t last = at;
        std::string phrase(1, text[at]);
        for (std::size_t next = at + 1; next < counts.size() && next - last <= phrase_gap + 1; ++next) {
            if (text[next] == static_cast<char>(Surface::unreadable_cell)) {
                break;
            }
            if (counts[next]) {
                phrase.append(next - last - 1, ' ');
                phrase.push_back(text[next]);
                last = next;
            }
        }
        if (!is_label(phrase) || answers_stand_at(row, static_cast<int>(at) + 1)) {
            phrases.push_back(phrase);
        }
        at = last + 1;
    }
    return phrases;
}

}  // namespace

std::string utterance(const Surface& screen, std::uint32_t mark)
{
    std::string said;
    for (int row = score_row + 1; row <= text_rows; ++row) {
        const std::string text = screen.text_row(row);
        for (const std::string& phrase : row_phrases(text, counting_cells(screen, row, text, mark), row)) {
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

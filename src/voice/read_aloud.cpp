#include "voice/read_aloud.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "lesson/prompts.hpp"
#include "lesson/rows.hpp"
#include "screen/cp437.hpp"
#include "screen/surface.hpp"
#include "voice/pronunciation.hpp"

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

// The phrases of one row of counting text, the labels left out, each said as
// screen text.
void add_row_phrases(const std::string& text, int row, std::vector<std::string>& said)
{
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
            said.push_back(spoken_text(phrase));
        }
        at = text.find_first_not_of(' ', last + 1);
    }
}

std::string trimmed_right(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

// "HAI SCRITTO x GUARDA MEGLIO" at the start of the row, said with x as
// `say_answer` says it and a pause before "guarda meglio"; the echo is then
// blanked out of the text. Without its closing words (a long answer runs on
// to the next row, which the report clears) the echo runs to the row's end.
void take_echo(std::string& text, std::vector<std::string>& said, std::string (*say_answer)(std::string_view))
{
    if (!text.starts_with(wrong_answer_opening)) {
        return;
    }
    const std::size_t closing = text.rfind(wrong_answer_closing);
    const bool closed = closing != std::string::npos && closing >= wrong_answer_opening.size();
    const std::size_t end = closed ? closing + wrong_answer_closing.size() : text.size();
    const std::string answer =
        closed ? text.substr(wrong_answer_opening.size(), closing - wrong_answer_opening.size())
               : trimmed_right(std::string_view(text).substr(wrong_answer_opening.size()));
    std::string echo = spoken_text(wrong_answer_opening) + " " + say_answer(answer);
    if (closed) {
        echo += ", " + spoken_text(wrong_answer_closing);
    }
    said.push_back(echo);
    std::fill_n(text.begin(), end, ' ');
}

// The expected text in the right-answer panel, said as it is taken: exactly
// when only the form shown counts; plainly, in small letters, when its
// all-capital and all-small forms both count, with "tutto maiuscolo o tutto
// minuscolo" after it when the line typed differed from them by its capitals
// alone. It is then blanked out of the text.
void take_right_text(std::string& text, std::vector<std::string>& said, TakenForms taken)
{
    const auto from = static_cast<std::size_t>(right_answer_column - 1);
    std::string expected = trimmed_right(std::string_view(text).substr(from));
    if (!expected.empty()) {
        if (taken == TakenForms::as_shown) {
            said.push_back(spoken_exactly(expected));
        } else {
            said.push_back(spoken_exactly(ascii_small(expected)));
            if (taken == TakenForms::either_case_typed_otherwise) {
                said.emplace_back("tutto maiuscolo o tutto minuscolo");
            }
        }
    }
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), ' ');
}

// The panel's "giusto è", said in words that cannot be taken for praise of
// the answer just typed; it is then blanked out of the text.
void take_right_answer_opening(std::string& text, std::vector<std::string>& said)
{
    const auto from = static_cast<std::size_t>(right_answer_column - 1);
    if (std::string_view(text).substr(from).starts_with(right_answer_opening)) {
        said.emplace_back(right_answer_words);
        std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(from), right_answer_opening.size(), ' ');
    }
}

// What one row says, in reading order.
std::vector<std::string> row_said(std::string text, int row, TakenForms taken)
{
    std::vector<std::string> said;
    if (row == right_answer_top_row) {
        take_right_answer_opening(text, said);
    }
    if (row == answer_row) {
        take_echo(text, said, spoken_exactly);
    } else if (row == wrong_number_row) {
        take_echo(text, said, spoken_text);
    }
    std::vector<std::string> right_text;
    if (row == right_text_row) {
        take_right_text(text, right_text, taken);
    }
    add_row_phrases(text, row, said);
    said.insert(said.end(), right_text.begin(), right_text.end());
    return said;
}

// Appends a phrase, after a pause unless a question has just ended.
void join(std::string& said, const std::string& spoken)
{
    if (spoken.empty()) {
        return;
    }
    if (!said.empty()) {
        said += said.back() == '?' || said.ends_with(right_answer_words) ? " " : ", ";
    }
    said += spoken;
}

}  // namespace

void ReadAloudKeyboard::announce(std::string_view cp437_words)
{
    announced_ = cp437_words;
    PassingKeyboard::announce(cp437_words);
}

void ReadAloudKeyboard::acknowledge(std::string_view cp437_words)
{
    if (!acknowledged_.empty()) {
        acknowledged_ += ", ";
    }
    acknowledged_ += cp437_words;
    PassingKeyboard::acknowledge(cp437_words);
}

std::string utterance(const Surface& screen, std::uint32_t mark, TakenForms taken)
{
    std::string said;
    for (int row = score_row + 1; row <= text_rows; ++row) {
        for (const std::string& spoken : row_said(counting_text(screen, row, mark), row, taken)) {
            join(said, spoken);
        }
    }
    return said;
}

std::string read_back_utterance(std::string_view typed_cp437)
{
    return typed_cp437.empty() ? "niente scritto" : spoken_exactly(typed_cp437);
}

Key ReadAloudKeyboard::next_key(const Surface& screen)
{
    if (line_starts_) {
        line_starts_ = false;
        std::string said = spoken_text(acknowledged_);
        join(said, utterance(screen, line_ended_at_, taken_));
        join(said, spoken_text(announced_));
        acknowledged_.clear();
        announced_.clear();
        if (!said.empty() && speak_) {
            speak_(said);
        }
    }
    const Key key = PassingKeyboard::next_key(screen);
    if (key.kind == Key::Kind::enter) {
        line_ended_at_ = screen.text_writes();
        line_starts_ = true;
    }
    return key;
}

}  // namespace pelixar

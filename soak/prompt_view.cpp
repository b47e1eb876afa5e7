/*
 * Recognises a prompt from the cursor's position and the text on the screen, with some fields of
 * the lesson state to tell screens apart, and works out the lines that answer it. look_at_prompt
 * tries the menu, the demo question, the pause and the Enter waits in that order and hands what is
 * left to exercise_question. That one takes its answers from the state, from tables of pieces or
 * from a number printed on the screen. Screen rows and columns count from 1, positions within a
 * row's string from 0.
 */
#include "soak/prompt_view.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "screen/cp437.hpp"
#include "screen/numbers.hpp"
#include "support/board_pieces.hpp"
#include "support/screen_checks.hpp"

namespace pelixar::soak {

namespace {

bool starts_with(std::string_view text, std::string_view start)
{
    // substr stops at the end of a short text, so a row shorter than start compares unequal.
    return text.substr(0, start.size()) == start;
}

// The text just left of the cursor on its row.
std::string before_cursor(const Surface& screen, std::size_t length)
{
    const TextCursor c = screen.cursor();
    const std::string row = screen.text_row(c.row);
    // Normally the cursor stands one past the text, so at column 7 six characters lie to its left.
    // While a wrap is pending the cell at the cursor's own column counts too. With fewer than
    // length characters the result is empty.
    const auto end = static_cast<std::size_t>(screen.wrap_pending() ? c.column : c.column - 1);
    return end >= length ? row.substr(end - length, length) : std::string{};
}

bool cursor_at(const Surface& screen, int row, int column)
{
    // A pending wrap is refused even when row and column match, since the cursor's own cell is
    // then part of the text.
    return !screen.wrap_pending() && screen.cursor() == TextCursor{row, column};
}

std::string number_answer(float value)
{
    // The first character of number_text is cut off, so that text must not be empty: substr(1)
    // would throw.
    return number_text(value).substr(1);
}

// The names of all the figures, by the row of their answer field.
constexpr std::array<std::string_view, 12> figure_names_by_row = {
    "QUADRATO", "TRIANGOLO", "TRIANGOLO", "TRIANGOLO", "ROMBOIDE", "TRIANGOLO",
    "QUADRATO", "TRIANGOLO", "TRIANGOLO", "TRAPEZIO",  "TRAPEZIO", "TRAPEZIO",
};

// Any kind but "A", "R" and "O" comes back unchanged, without a degree sign.
std::string measure_of(const std::string& kind)
{
    const std::string degree(1, degree_sign);
    if (kind == "A") {
        return "45" + degree;
    }
    if (kind == "R") {
        return "90" + degree;
    }
    if (kind == "O") {
        return "135" + degree;
    }
    return kind;
}

// The n of "1 / n" or "64 : n" on a row: the number after the separator.
float divisor_on_row(const std::string& row, char separator)
{
    const std::size_t at = row.find(separator);
    // 0 stands for a missing separator, so the callers test for it before they divide.
    return at == std::string::npos ? 0 : number_value(std::string_view(row).substr(at + 1));
}

PromptView question(std::vector<std::string> answers)
{
    return {PromptKind::question, std::move(answers)};
}

std::optional<PromptView> exercise_question(const Lesson& lesson)
{
    const Surface& screen = lesson.screen;
    const LessonState& state = lesson.state;
    const TextCursor c = screen.cursor();
    const std::string row21 = screen.text_row(21);
    const std::string row22 = screen.text_row(22);

    if (c.row == 22 && starts_with(row22, "LA FIGURA ")) {
        // Empty entries are left out, so that a blank line is not offered as a right answer.
        std::vector<std::string> answers;
        for (const std::string& accepted : state.accepted_answers) {
            if (!accepted.empty()) {
                answers.push_back(accepted);
            }
        }
        return question(answers);
    }
    if (cursor_at(screen, 21, 26) && starts_with(row21, "AREA DELLA FIGURA ")) {
        return question({number_answer(state.expected_value)});
    }
    // figure_number counts from 1. A 0 wraps to the largest std::size_t here and fails the size
    // test below, so the table is not read out of range.
    const auto piece = static_cast<std::size_t>(state.figure_number) - 1;
    if (starts_with(row22, "NUMERO UNITA' LINEARI ? ") && piece < test_support::board_pieces.size()) {
        const bool base = starts_with(row21, "BASE") || starts_with(row21, "DIAGONALE ORIZZONTALE");
        const test_support::BoardPiece& m = test_support::board_pieces[piece];
        return question({number_answer(static_cast<float>(base ? m.base : m.height))});
    }
    if (starts_with(row21, "NUMERATORE DELLA FRAZIONE")) {
        return question({"1"});
    }
    // The fraction asked about is found by where its label stands; if no entry matches, the tests
    // further down still run.
    if (starts_with(row21, "DENOMINATORE DELLA FRAZIONE")) {
        for (const test_support::FractionPiece& entry : test_support::fraction_pieces) {
            if (state.label_row == static_cast<float>(entry.label_row) &&
                state.label_column == static_cast<float>(entry.label_column)) {
                return question({number_answer(static_cast<float>(entry.denominator))});
            }
        }
    }
    if (cursor_at(screen, 8, 36) && screen.text_row(8).find(':') != std::string::npos) {
        // With "64 : 8" on the row n is 8 and the answer 8. An n of 0 gives the answer 0 instead
        // of a division by zero.
        const float n = divisor_on_row(screen.text_row(8), ':');
        return question({number_answer(n == 0 ? 0 : 64 / n)});
    }
    if (cursor_at(screen, c.row, 37) && screen.text_row(c.row).find("DI 64=") != std::string::npos) {
        // A row with "1 / 4" and "DI 64=" gives an n of 4 and the answer 16.
        const float n = divisor_on_row(screen.text_row(c.row), '/');
        return question({number_answer(n == 0 ? 0 : 64 / n)});
    }
    if (cursor_at(screen, 21, 33) && starts_with(row21, std::string("questo angolo ") + e_grave)) {
        return question({state.expected_text, state.expected_text_lower});
    }
    if (cursor_at(screen, 22, 20) && starts_with(row22, "90")) {
        return question({measure_of(state.expected_text)});
    }
    if (state.menu_choice == 6 && state.composed_stage == 0 && state.label_column == 30 &&
        cursor_at(screen, static_cast<int>(state.label_row), 30)) {
        // Rows 6 to 17 map to entries 0 to 11, so row 10 gives "ROMBOIDE". A row from 0 to 5 wraps
        // to a huge index and fails the test below.
        const auto index = static_cast<std::size_t>(state.label_row) - 6;
        if (index < figure_names_by_row.size()) {
            const std::string name(figure_names_by_row[index]);
            return question({name, ascii_small(name)});
        }
    }
    return std::nullopt;
}

// The pause's prompt, 27 blanks, "invio" and 44 blanks, fills one row but for
// "invio" at columns 28 to 32 and the next up to column 36; it is written
// again in the same way after "Redo from start".
bool at_pause_prompt(const Surface& screen)
{
    const TextCursor c = screen.cursor();
    // Row 1 has no row above it, so it is refused before text_row(c.row - 1) is asked for.
    if (!cursor_at(screen, c.row, 37) || c.row < 2) {
        return false;
    }
    const std::string above = screen.text_row(c.row - 1);
    const std::string row = screen.text_row(c.row);
    // 27 + 5 + 8 fills the 40 columns of the row above; its last 8 blanks and the 36 here make up
    // the 44.
    return above == std::string(27, ' ') + "invio" + std::string(8, ' ') &&
           row.substr(0, 36) == std::string(36, ' ');
}

}  // namespace

bool shows_fresh_menu(const Surface& screen)
{
    for (int row = 1; row <= text_rows; ++row) {
        if (screen.text_row(row) != test_support::menu_text_row(row)) {
            return false;
        }
    }
    return true;
}

bool at_menu_prompt(const Surface& screen)
{
    // The prompt's 18 characters fill columns 5 to 22, which puts the waiting cursor at 23.
    return cursor_at(screen, 16, 23) && screen.text_row(16).substr(4, 18) == "fai la tua scelta ";
}

PromptView look_at_prompt(const Lesson& lesson)
{
    const Surface& screen = lesson.screen;
    const LessonState& state = lesson.state;
    if (at_menu_prompt(screen)) {
        return {PromptKind::menu, {}};
    }
    if (cursor_at(screen, 14, 22) && screen.text_row(14).substr(1, 20) == "demo           (s/n)") {
        return {PromptKind::demo_question, {}};
    }
    // Needs its own test: the cursor waits on a blank row here, so the "INVIO" test below, which
    // looks just left of the cursor, would miss this pause.
    if (state.menu_choice == 6 && state.composed_stage == 0 && at_pause_prompt(screen)) {
        return {PromptKind::numeric_pause, {}};
    }
    // Before the questions: a wait can share the screen with the question it
    // closes.
    const std::string last6 = before_cursor(screen, 6);
    const std::string last5 = before_cursor(screen, 5);
    // Two lengths are read because a cursor at column 6 has only five characters to its left,
    // which leaves last6 empty.
    if (last6 == "INVIO " || last5 == "INVIO" || last5 == "invio") {
        return {PromptKind::enter_wait, {}};
    }
    if (auto asked = exercise_question(lesson)) {
        return *asked;
    }
    return {PromptKind::unknown, {}};
}

}  // namespace pelixar::soak

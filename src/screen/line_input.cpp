/*
 * Asks a question on the surface and repeats it until the typed line can be read. read_line and
 * read_number write the prompt, then type_line passes keys from the keyboard to a TypedLine and
 * echoes its edits until Enter. parse_typed_line turns the ended line into a field; a line it
 * refuses goes through redo_from_start and round the loop again. Besides a readable line, only an
 * exception ends the wait, such as ProgramEnd from next_key.
 */
#include "screen/line_input.hpp"

#include <algorithm>
#include <cstdint>

#include "screen/keyboard.hpp"
#include "screen/numbers.hpp"
#include "screen/surface.hpp"

namespace pelixar {

std::optional<std::string> parse_typed_line(std::string_view typed)
{
    std::size_t at = 0;
    while (at < typed.size() && (typed[at] == ' ' || typed[at] == '\t' || typed[at] == '\n')) {
        ++at;
    }
    std::string field;
    std::size_t rest = 0;
    if (at < typed.size() && typed[at] == '"') {
        // Blanks and commas inside the quotes stay in the field. Without a closing quote, "ab has
        // end 3, so two characters from index 1 give ab and nothing is left over.
        const std::size_t close = typed.find('"', at + 1);
        const std::size_t end = close == std::string_view::npos ? typed.size() : close;
        field = std::string(typed.substr(at + 1, end - at - 1));
        rest = close == std::string_view::npos ? typed.size() : close + 1;
    } else {
        // The comma ends the field but stays in the rest, so the check below refuses the line: 12,
        // 5 gives the field 12 and the rest ", 5".
        const std::size_t comma = typed.find(',', at);
        const std::size_t end = comma == std::string_view::npos ? typed.size() : comma;
        field = std::string(typed.substr(at, end - at));
        const std::size_t last = field.find_last_not_of(' ');
        field.erase(last == std::string::npos ? 0 : last + 1);
        rest = end;
    }
    if (typed.substr(rest).find_first_not_of(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    return field;
}

TypedLine::Edit TypedLine::apply(Key key)
{
    // Clearing waits for the next key, so that type_line can still read text() after Enter.
    if (ended_) {
        text_.clear();
        ended_ = false;
    }
    switch (key.kind) {
    case Key::Kind::enter:
        ended_ = true;
        return Edit::ended;
    case Key::Kind::character:
        if (text_.size() < static_cast<std::size_t>(max_typed_length)) {
            text_.push_back(static_cast<char>(key.code));
            return Edit::added;
        }
        return Edit::none;
    case Key::Kind::backspace:
        // An empty line reports none, which keeps type_line from rubbing out the prompt's last
        // character.
        if (!text_.empty()) {
            text_.pop_back();
            return Edit::removed;
        }
        return Edit::none;
    }
    return Edit::none;
}

namespace {

// The cell a typed character lands on, counted over the whole run of the
// surface so that the count stays right when the surface scrolls.
long absolute_cell(const Surface& screen)
{
    const TextCursor c = screen.cursor();
    long cell = (static_cast<long>(c.row) - 1) * text_columns + (c.column - 1);
    // With a wrap pending, the next character lands one cell past the cursor's.
    if (screen.wrap_pending()) {
        ++cell;
    }
    return cell + screen.scroll_count() * text_columns;
}

std::string type_line(Surface& screen, Keyboard& keyboard)
{
    TypedLine line;
    const long first_cell = absolute_cell(screen);
    for (;;) {
        const Key key = keyboard.next_key(screen);
        switch (line.apply(key)) {
        case TypedLine::Edit::ended:
            screen.new_line();
            return line.text();
        case TypedLine::Edit::added:
            screen.put_char(key.code);
            break;
        case TypedLine::Edit::removed: {
            // The line is already one shorter here, so its size points at the removed character:
            // from first cell 10, three characters fill 10 to 12, and Backspace leaves size 2,
            // cell 12. Subtracting the current scroll count turns the running count back into a
            // place on the screen.
            const long cell =
                first_cell + static_cast<long>(line.text().size()) - screen.scroll_count() * text_columns;
            // A cell that has scrolled off the top comes out negative and would give a row or
            // column below 1.
            const long on_screen = std::max(cell, 0L);
            const TextCursor place{static_cast<int>(on_screen / text_columns) + 1,
                                   static_cast<int>(on_screen % text_columns) + 1};
            screen.place_cursor(place);
            screen.put_char(' ');
            // Writing the blank moved the cursor on, so it is put back for the next character.
            screen.place_cursor(place);
            break;
        }
        case TypedLine::Edit::none:
            break;
        }
    }
}

void write_prompt(Surface& screen, std::string_view prompt, QuestionMark question_mark)
{
    for (const char c : prompt) {
        screen.put_char(static_cast<std::uint8_t>(c));
    }
    if (question_mark == QuestionMark::yes) {
        screen.put_char('?');
        screen.put_char(' ');
    }
}

// The message fills its row, so that nothing an earlier text left there (the
// help line, say) reads as part of it.
void redo_from_start(Surface& screen)
{
    const std::string_view message = "Redo from start";
    std::string row(message);
    row.resize(static_cast<std::size_t>(text_columns), ' ');
    // At the start of a row another new line would only leave a gap.
    if (screen.cursor().column != 1 || screen.wrap_pending()) {
        screen.new_line();
    }
    screen.print_text(row, Ending::new_line);
}

}  // namespace

std::string read_line(Surface& screen, Keyboard& keyboard, std::string_view prompt,
                      QuestionMark question_mark)
{
    for (;;) {
        write_prompt(screen, prompt, question_mark);
        if (auto field = parse_typed_line(type_line(screen, keyboard))) {
            return *field;
        }
        redo_from_start(screen);
    }
}

float read_number(Surface& screen, Keyboard& keyboard, std::string_view prompt, QuestionMark question_mark)
{
    for (;;) {
        write_prompt(screen, prompt, question_mark);
        if (auto field = parse_typed_line(type_line(screen, keyboard))) {
            // A readable field may still be no number: 12abc is refused here and asked for again.
            if (auto value = whole_number_value(*field)) {
                return *value;
            }
        }
        redo_from_start(screen);
    }
}

}  // namespace pelixar

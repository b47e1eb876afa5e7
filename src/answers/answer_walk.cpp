#include "answers/answer_walk.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program/scripted_run.hpp"
#include "screen/cp437.hpp"
#include "screen/numbers.hpp"

namespace pelixar {

namespace {

struct Exercise {
    int number;
    std::string_view title;
};

constexpr Exercise exercises[] = {
    {1, "nomi delle figure"},
    {2, "aree delle figure"},
    {3, "basi e altezze delle figure"},
    {4, "frazioni"},
    {5, "angoli"},
    {6, "nomi di tutte le figure"},
};

// What the pupil sees and what the lesson holds while the program waits for a key.
struct Moment {
    std::vector<std::string> rows;  // the 25 text rows, UTF-8
    TextCursor cursor;
    LessonState state;
    bool ended = false;
};

Moment run_keys(std::string_view keys)
{
    const ScriptedRun run = run_script(keys_from_bytes(keys));
    Moment moment;
    std::istringstream text(describe_text(run.lesson->screen));
    for (std::string row; std::getline(text, row);) {
        moment.rows.push_back(row);
    }
    moment.cursor = run.lesson->screen.cursor();
    moment.state = run.lesson->state;
    moment.ended = run.status == RunStatus::ended;
    return moment;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Appends word to text, after separator unless text is empty.
void join(std::string& text, std::string_view separator, std::string_view word)
{
    if (!text.empty()) {
        text.append(separator);
    }
    text.append(word);
}

bool is_blank_cell(char32_t c)
{
    return c == U' ' || c == U'\u2592';
}

// The pieces of a row that stand apart, split where two or more cells are
// blank; a cell that matches no character (the inside of a box) is blank.
// Inside a piece a blank stays one blank.
std::vector<std::string> row_pieces(std::string_view row)
{
    std::vector<std::string> pieces;
    std::string piece;
    int blanks = 0;
    for (std::size_t i = 0; i < row.size();) {
        const DecodedChar c = decode_utf8(row.substr(i));
        if (is_blank_cell(c.code_point)) {
            ++blanks;
        } else {
            if (blanks >= 2 && !piece.empty()) {
                pieces.push_back(piece);
                piece.clear();
            } else if (blanks == 1 && !piece.empty()) {
                piece += ' ';
            }
            blanks = 0;
            piece += row.substr(i, c.length);
        }
        i += c.length;
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

// How many bytes of a UTF-8 row the cells before column (from 1) take.
std::size_t bytes_before_column(std::string_view row, int column)
{
    std::size_t at = 0;
    for (int cell = 1; cell < column && at < row.size(); ++cell) {
        at += decode_utf8(row.substr(at)).length;
    }
    return at;
}

const std::string& row_at(const Moment& moment, int row)
{
    return moment.rows.at(static_cast<std::size_t>(row - 1));
}

// An Enter wait: its prompt, "INVIO" or "invio", ends at the cursor, on its
// row or (when the prompt is longer than a row) on the row before.
bool is_enter_wait(const Moment& moment)
{
    for (int row = std::max(1, moment.cursor.row - 1); row <= moment.cursor.row; ++row) {
        if (ascii_small(row_at(moment, row)).find("invio") != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool is_single_character(std::string_view piece)
{
    return decode_utf8(piece).length == piece.size();
}

// The board's corners and middles are named by capital letters.
bool is_vertex_letter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The question as the pupil reads it, its rows joined by " · ": rows 20 to 22
// where questions stand, and where the answer is typed elsewhere (beside a
// label or a division), that row up to the cursor first. There the vertex
// letters of the board, single characters standing apart, are left out.
std::string question_text(const Moment& moment)
{
    std::vector<std::string> parts;
    if (moment.cursor.row < 20 || moment.cursor.row > 22) {
        const std::string& row = row_at(moment, moment.cursor.row);
        std::string line;
        const std::vector<std::string> pieces =
            row_pieces(std::string_view(row).substr(0, bytes_before_column(row, moment.cursor.column)));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const bool last = i + 1 == pieces.size();
            if (is_single_character(pieces[i]) && !last) {
                continue;
            }
            // A vertex letter may stand one blank before a label ("E FEC").
            std::string_view piece = pieces[i];
            if (last && piece.size() > 2 && is_vertex_letter(piece.front()) && piece[1] == ' ') {
                piece.remove_prefix(2);
            }
            join(line, " ", piece);
        }
        if (!line.empty()) {
            parts.push_back(line);
        }
    }
    for (const int row : {20, 21, 22}) {
        std::string line;
        for (const std::string& piece : row_pieces(row_at(moment, row))) {
            if (!is_single_character(piece) || moment.cursor.row >= 20) {
                join(line, " ", piece);
            }
        }
        if (!line.empty()) {
            parts.push_back(line);
        }
    }
    std::string text;
    for (const std::string& part : parts) {
        join(text, " · ", part);
    }
    return text;
}

// The rows with the cells from the cursor to the end of its row left out,
// where a line typed at a question that is asked again stays.
std::vector<std::string> without_typed_text(const Moment& moment, TextCursor cursor)
{
    std::vector<std::string> rows = moment.rows;
    std::string& row = rows.at(static_cast<std::size_t>(cursor.row - 1));
    row.erase(bytes_before_column(row, cursor.column));
    return rows;
}

std::string numeric_answer(float value)
{
    return trimmed(number_text(value));
}

// The answers worth trying at a question: what the state holds, and the other
// case of each. Code page 437 bytes; blanks and duplicates left out.
std::vector<std::string> candidates(const LessonState& before, const LessonState& after_wrong)
{
    std::vector<std::string> found;
    for (const LessonState* state : {&before, &after_wrong}) {
        for (const std::string& accepted : state->accepted_answers) {
            found.push_back(accepted);
        }
        found.push_back(state->expected_text);
        found.push_back(state->expected_text_lower);
        found.push_back(state->expected_measure);
        if (state->expected_value != 0) {
            found.push_back(numeric_answer(state->expected_value));
        }
    }
    std::vector<std::string> answers;
    for (const std::string& answer : found) {
        for (const std::string& form : {answer, ascii_small(answer), ascii_capitals(answer)}) {
            if (!trimmed(form).empty() && std::find(answers.begin(), answers.end(), form) == answers.end()) {
                answers.push_back(form);
            }
        }
    }
    return answers;
}

constexpr std::string_view redo_message = "Redo from start";

struct Tried {
    Outcome outcome;
    bool scores;
};

int redo_count(const Moment& moment)
{
    return static_cast<int>(std::count_if(moment.rows.begin(), moment.rows.end(), [](const std::string& row) {
        return row.find(redo_message) != std::string::npos;
    }));
}

Tried try_answer(const std::string& keys, const Moment& at, const std::string& answer)
{
    const Moment after = run_keys(keys + answer + "\n");
    if (after.state.errors > at.state.errors) {
        return {Outcome::wrong, false};
    }
    if (!after.ended && redo_count(after) > redo_count(at)) {
        return {Outcome::redo, false};
    }
    const bool same_question = !after.ended && after.cursor == at.cursor &&
                               without_typed_text(after, at.cursor) == without_typed_text(at, at.cursor);
    if (same_question) {
        return {Outcome::asked_again, false};
    }
    return {Outcome::counts, after.state.points > at.state.points};
}

bool takes_command_words(const std::string& keys)
{
    return run_keys(keys + "p\n").state.demo_mode == 1;
}

constexpr std::string_view figure_names[] = {"TRIANGOLO", "QUADRATO", "ROMBOIDE", "TRAPEZIO"};
constexpr char degree_sign = '\xF8';  // "°" in code page 437

bool is_number(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The full figure name of which answer is a shorter beginning, in its case.
std::optional<std::string> full_name_of(const std::string& answer)
{
    for (const std::string_view name : figure_names) {
        const std::string capital = ascii_capitals(answer);
        if (capital.size() < name.size() && name.starts_with(capital)) {
            const bool small = answer == ascii_small(answer);
            return small ? ascii_small(name) : std::string(name);
        }
    }
    return std::nullopt;
}

struct ProbeLine {
    Probe probe;
    std::string line;
};

// The probes for a question whose first answer that counts is `answer`.
std::vector<ProbeLine> probe_lines(const std::string& answer)
{
    std::vector<ProbeLine> lines = {
        {Probe::empty_line, ""},
        {Probe::leading_blank, " " + answer},
        {Probe::trailing_blank, answer + " "},
        {Probe::comma, answer + ",5"},
    };
    if (is_number(answer)) {
        if (answer != "0") {
            lines.push_back({Probe::zero, "0"});
        }
        lines.push_back({Probe::number_word, "tre"});
        lines.push_back({Probe::with_unit, answer + " quadretti"});
    }
    if (answer.size() > 1 && answer.back() == degree_sign && is_number(answer.substr(0, answer.size() - 1))) {
        lines.push_back({Probe::without_degree, answer.substr(0, answer.size() - 1)});
    }
    if (const auto name = full_name_of(answer); name && answer.size() > 1) {
        lines.push_back({Probe::full_name, *name});
    }
    const bool is_word = answer.size() > 1 && std::all_of(answer.begin(), answer.end(),
                                                          [](unsigned char c) { return std::isalpha(c); });
    if (is_word) {
        std::string capitalised = ascii_small(answer);
        capitalised.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised.front())));
        lines.push_back({Probe::capitalised, capitalised});
    }
    return lines;
}

// One exercise from the menu, in demo mode off, to the menu again.
WalkedExercise walk_exercise(const Exercise& exercise, const std::vector<std::string>& menu_rows,
                             std::string& error)
{
    WalkedExercise walked{exercise.number, exercise.title, {}, 0};
    std::string keys = std::string("\n").append(std::to_string(exercise.number)).append("\nn\n");
    for (int step = 0;; ++step) {
        const Moment at = run_keys(keys);
        const bool at_menu =
            std::equal(at.rows.begin() + 1, at.rows.end(), menu_rows.begin() + 1, menu_rows.end());
        if (at.ended || (step > 0 && at_menu)) {
            break;
        }
        if (step > 5000) {
            error = std::string("the walk through exercise ").append(std::to_string(exercise.number));
            error.append(" does not end");
            return walked;
        }
        if (is_enter_wait(at)) {
            if (!takes_command_words(keys)) {
                ++walked.waits_without_words;
            }
            keys += "\n";
            continue;
        }
        const Moment after_wrong = run_keys(keys + std::string(wrong_answer) + "\n");
        WalkedQuestion question{question_text(at), {}, false, takes_command_words(keys), at.state, keys, {}};
        for (const std::string& answer : candidates(at.state, after_wrong.state)) {
            const Tried tried = try_answer(keys, at, answer);
            if (tried.outcome == Outcome::counts) {
                question.answers.push_back(answer);
                question.scores = question.scores || tried.scores;
            }
        }
        if (question.answers.empty()) {
            error =
                std::string("no answer counts at \"").append(question.question).append("\" of exercise ") +
                std::to_string(exercise.number);
            return walked;
        }
        for (ProbeLine& line : probe_lines(question.answers.front())) {
            const Outcome outcome = try_answer(keys, at, line.line).outcome;
            question.probes.push_back({line.probe, std::move(line.line), outcome});
        }
        keys += question.answers.front() + "\n";
        walked.questions.push_back(std::move(question));
    }
    return walked;
}

}  // namespace

AnswerWalk walk_answers()
{
    const Moment menu = run_keys("\n");
    AnswerWalk walk;
    for (const Exercise& exercise : exercises) {
        walk.exercises.push_back(walk_exercise(exercise, menu.rows, walk.error));
        if (!walk.error.empty()) {
            break;
        }
    }
    return walk;
}

ScreenAfter screen_after(std::string_view keys)
{
    Moment moment = run_keys(keys);
    return {std::move(moment.rows), moment.state};
}

}  // namespace pelixar

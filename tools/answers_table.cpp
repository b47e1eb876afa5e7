// answers_table: what the teacher's guide says about answers, made by the
// program itself so that it cannot drift from it. The tool runs each exercise
// on scripted keys from the title screen and, at every question, tries the
// answers the lesson's state holds there (the accepted figure names, the
// expected text and number, and their capital and small forms) plus one wrong
// answer, after which the state holds what the question expects. An answer
// counts when it makes no error and the program goes on; the walk goes on
// with the first one that counts. A question where "p" does not switch demo
// mode on takes no command words.
//
// At every question it also tries what a pupil types by mistake or in another
// form (an empty line, blanks around the answer, a comma, "0", a number in
// words, a unit after the number, an angle without "°", a whole figure name
// where a beginning is asked for) and notes what each does: it counts, counts
// an error, asks again, or asks again after "Redo from start".
//
// The guide holds two generated parts, each between its markers: "regole",
// the rules those tries show, and "risposte", the table of each exercise.
//
//   answers_table                 prints both parts (Markdown)
//   answers_table --check GUIDE   exit 1 unless GUIDE holds them between its markers
//   answers_table --update GUIDE  writes them between GUIDE's markers
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/output_file.hpp"
#include "lesson/scripted_run.hpp"
#include "screen/cp437.hpp"
#include "screen/numbers.hpp"

namespace {

using namespace pelixar;

// Each generated part of the guide stands between two comments that name it.
std::string begin_marker(std::string_view name)
{
    return std::string("<!-- ").append(name).append(": inizio -->\n");
}

std::string end_marker(std::string_view name)
{
    return std::string("<!-- ").append(name).append(": fine -->\n");
}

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
        std::string text = row_at(moment, row);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (text.find("invio") != std::string::npos) {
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

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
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
        for (const std::string& form : {answer, lower(answer), upper(answer)}) {
            if (!trimmed(form).empty() && std::find(answers.begin(), answers.end(), form) == answers.end()) {
                answers.push_back(form);
            }
        }
    }
    return answers;
}

// A wrong answer at every question: no expected text or number is this.
constexpr std::string_view wrong_answer = "999";

constexpr std::string_view redo_message = "Redo from start";

enum class Outcome { counts, wrong, asked_again, redo };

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

std::string code(const std::string& cp437)
{
    return std::string("`").append(cp437_to_utf8(cp437)).append("`");
}

std::string table_cell(std::string text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '|') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The lines tried at every question besides its answers, to say in the guide
// what each does: what a pupil types by mistake or in another form.
enum class Probe {
    empty_line,
    leading_blank,
    trailing_blank,
    zero,
    number_word,
    with_unit,
    without_degree,
    comma,
    full_name,
    capitalised
};

struct ProbeLine {
    Probe probe;
    std::string line;  // code page 437
};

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
        const std::string capital = upper(answer);
        if (capital.size() < name.size() && name.starts_with(capital)) {
            const bool small = answer == lower(answer);
            return small ? lower(std::string(name)) : std::string(name);
        }
    }
    return std::nullopt;
}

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
        std::string capitalised = lower(answer);
        capitalised.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised.front())));
        lines.push_back({Probe::capitalised, capitalised});
    }
    return lines;
}

struct Question {
    int exercise;
    int number;  // from 1 in its exercise
    std::string text;
    std::vector<std::string> counting;  // code page 437
    bool scores;
    bool takes_words;
    std::vector<std::pair<ProbeLine, Outcome>> probes;
    std::string keys;  // from the start of the program to the question
};

struct Walk {
    std::vector<Question> questions;
    int waits_without_words = 0;
    std::string error;
};

// One exercise from the menu, in demo mode off, to the menu again.
Walk walk_exercise(const Exercise& exercise, const std::vector<std::string>& menu_rows)
{
    Walk walk;
    std::string keys = std::string("\n").append(std::to_string(exercise.number)).append("\nn\n");
    for (int step = 0;; ++step) {
        const Moment at = run_keys(keys);
        const bool at_menu =
            std::equal(at.rows.begin() + 1, at.rows.end(), menu_rows.begin() + 1, menu_rows.end());
        if (at.ended || (step > 0 && at_menu)) {
            break;
        }
        if (step > 5000) {
            walk.error = std::string("the walk through exercise ").append(std::to_string(exercise.number));
            walk.error.append(" does not end");
            return walk;
        }
        if (is_enter_wait(at)) {
            if (!takes_command_words(keys)) {
                ++walk.waits_without_words;
            }
            keys += "\n";
            continue;
        }
        const Moment after_wrong = run_keys(keys + std::string(wrong_answer) + "\n");
        Question question{exercise.number,
                          static_cast<int>(walk.questions.size()) + 1,
                          question_text(at),
                          {},
                          false,
                          takes_command_words(keys),
                          {},
                          keys};
        for (const std::string& answer : candidates(at.state, after_wrong.state)) {
            const Tried tried = try_answer(keys, at, answer);
            if (tried.outcome == Outcome::counts) {
                question.counting.push_back(answer);
                question.scores = question.scores || tried.scores;
            }
        }
        if (question.counting.empty()) {
            walk.error =
                std::string("no answer counts at \"").append(question.text).append("\" of exercise ") +
                std::to_string(exercise.number);
            return walk;
        }
        for (const ProbeLine& line : probe_lines(question.counting.front())) {
            question.probes.emplace_back(line, try_answer(keys, at, line.line).outcome);
        }
        keys += question.counting.front() + "\n";
        walk.questions.push_back(std::move(question));
    }
    return walk;
}

std::optional<Outcome> probe_outcome(const Question& question, Probe probe)
{
    for (const auto& [line, outcome] : question.probes) {
        if (line.probe == probe) {
            return outcome;
        }
    }
    return std::nullopt;
}

std::string_view outcome_cell(Outcome outcome)
{
    switch (outcome) {
    case Outcome::counts:
        return "vale";
    case Outcome::wrong:
        return "errore";
    case Outcome::asked_again:
        return "di nuovo";
    case Outcome::redo:
        return "Redo from start";
    }
    return "";
}

std::string exercise_table(const Exercise& exercise, const Walk& walk)
{
    std::ostringstream table;
    table << "### " << exercise.number << ". " << exercise.title << "\n\n"
          << "| | domanda | risposte che valgono | riga vuota | punti | `*` `-` `p` `no` |\n"
          << "| --- | --- | --- | --- | --- | --- |\n";
    for (const Question& question : walk.questions) {
        std::string answers;
        for (const std::string& answer : question.counting) {
            join(answers, " ", code(answer));
        }
        table << "| " << question.number << " | "
              << table_cell(std::string("`").append(question.text).append("`")) << " | "
              << table_cell(answers) << " | "
              << outcome_cell(probe_outcome(question, Probe::empty_line).value_or(Outcome::counts)) << " | "
              << (question.scores ? "sì" : "no") << " | " << (question.takes_words ? "sì" : "no") << " |\n";
    }
    table << "\n";
    if (walk.waits_without_words > 0) {
        table << "Le parole di comando non valgono a " << walk.waits_without_words
              << (walk.waits_without_words == 1 ? " attesa di «invio»" : " attese di «invio»")
              << " di questo esercizio; valgono a tutte le altre.\n\n";
    } else {
        table << "Le parole di comando valgono anche a ogni attesa di «INVIO» di questo esercizio.\n\n";
    }
    return table.str();
}

// What a probe's line does, as the rules say it.
std::string_view outcome_words(Outcome outcome)
{
    switch (outcome) {
    case Outcome::counts:
        return "vale come la risposta giusta";
    case Outcome::wrong:
        return "conta un errore";
    case Outcome::asked_again:
        return "fa solo ripetere la domanda, senza errore,";
    case Outcome::redo:
        return "fa scrivere «Redo from start» e ripetere la domanda, senza errore,";
    }
    return "";
}

// "1–3, 5": question numbers as runs.
std::string number_runs(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) {
            ++j;
        }
        std::string run = std::to_string(numbers[i]);
        if (j > i) {
            run.append(j == i + 1 ? ", " : "–").append(std::to_string(numbers[j]));
        }
        join(text, ", ", run);
        i = j + 1;
    }
    return text;
}

bool same_first_word(const Question& a, const Question& b)
{
    return a.text.substr(0, a.text.find(' ')) == b.text.substr(0, b.text.find(' '));
}

// Where the questions of one exercise stand among those a probe was tried at:
// the whole exercise (empty), the questions of one text or of one first word,
// or their numbers.
std::string where_in_exercise(const std::vector<const Question*>& group,
                              const std::vector<const Question*>& tried)
{
    const int exercise = group.front()->exercise;
    std::vector<const Question*> of_exercise;
    std::copy_if(tried.begin(), tried.end(), std::back_inserter(of_exercise),
                 [exercise](const Question* question) { return question->exercise == exercise; });
    if (group.size() == of_exercise.size()) {
        return {};
    }
    const Question& first = *group.front();
    const auto all_alike = [&](auto alike) {
        const bool group_alike =
            std::all_of(group.begin(), group.end(), [&](const Question* q) { return alike(*q, first); });
        const auto in_exercise = std::count_if(of_exercise.begin(), of_exercise.end(),
                                               [&](const Question* q) { return alike(*q, first); });
        return group.size() > 1 && group_alike && static_cast<std::size_t>(in_exercise) == group.size();
    };
    if (all_alike([](const Question& a, const Question& b) { return a.text == b.text; })) {
        return " alle domande `" + first.text + "`";
    }
    if (all_alike(same_first_word)) {
        return " alle domande che cominciano con `" + first.text.substr(0, first.text.find(' ')) + "`";
    }
    std::vector<int> numbers;
    for (const Question* question : group) {
        numbers.push_back(question->number);
    }
    return (numbers.size() == 1 ? " alla domanda " : " alle domande ") + number_runs(numbers);
}

// "a, b e c".
std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        join(text, i + 1 == items.size() ? " e " : ", ", items[i]);
    }
    return text;
}

// One rule: what `example` does at every question the probe was tried at.
std::string probe_rule(const std::vector<Question>& questions, Probe probe, std::string_view example)
{
    std::vector<const Question*> tried;
    for (const Question& question : questions) {
        if (probe_outcome(question, probe)) {
            tried.push_back(&question);
        }
    }
    if (tried.empty()) {
        return {};
    }
    std::string rule = std::string("- ").append(example).append(": ");
    std::vector<Outcome> outcomes;
    for (const Question* question : tried) {
        const Outcome outcome = *probe_outcome(*question, probe);
        if (std::find(outcomes.begin(), outcomes.end(), outcome) == outcomes.end()) {
            outcomes.push_back(outcome);
        }
    }
    if (outcomes.size() == 1) {
        return rule.append(outcome_words(outcomes.front()))
            .append(" a tutte le ")
            .append(std::to_string(tried.size()))
            .append(tried.size() == 1 ? " domanda" : " domande")
            .append(" dove la si è provata.\n");
    }
    std::string parts;
    for (const Outcome outcome : outcomes) {
        std::vector<std::string> whole;
        std::vector<std::string> partly;
        for (const Exercise& exercise : exercises) {
            std::vector<const Question*> group;
            for (const Question* question : tried) {
                if (question->exercise == exercise.number && *probe_outcome(*question, probe) == outcome) {
                    group.push_back(question);
                }
            }
            if (group.empty()) {
                continue;
            }
            const std::string where = where_in_exercise(group, tried);
            if (where.empty()) {
                whole.push_back(std::to_string(exercise.number));
            } else {
                partly.push_back("nell'esercizio " + std::to_string(exercise.number) + where);
            }
        }
        std::vector<std::string> places;
        if (!whole.empty()) {
            places.push_back((whole.size() == 1 ? "in tutto l'esercizio " : "in tutti gli esercizi ") +
                             listed(whole));
        }
        places.insert(places.end(), partly.begin(), partly.end());
        join(parts, "; ", std::string(outcome_words(outcome)).append(" ").append(listed(places)));
    }
    return rule.append(parts).append(".\n");
}

// The rules about how answers are read, each tried at every question where it
// applies; and what a wrong answer does to points that are still zero.
std::string answer_rules(const std::vector<Question>& questions)
{
    std::string rules;
    rules += probe_rule(questions, Probe::empty_line, "una riga vuota (solo Invio)");
    rules +=
        probe_rule(questions, Probe::leading_blank, "uno spazio prima della risposta (« triangolo», « 16»)");
    rules +=
        probe_rule(questions, Probe::trailing_blank, "uno spazio dopo la risposta («triangolo », «16 »)");
    rules += probe_rule(questions, Probe::comma,
                        "una virgola seguita da altro dopo la risposta (per esempio «16,5»)");
    rules += probe_rule(questions, Probe::zero, "«0» dove la risposta è un numero");
    rules += probe_rule(questions, Probe::number_word, "un numero scritto in lettere («tre»)");
    rules +=
        probe_rule(questions, Probe::with_unit, "il numero giusto seguito da una parola («16 quadretti»)");
    rules += probe_rule(questions, Probe::without_degree,
                        "la misura di un angolo senza «°» («90» invece di «90°»)");
    rules += probe_rule(
        questions, Probe::full_name,
        "il nome intero dove la tabella elenca solo l'inizio del nome («triangolo» invece di «tri»)");
    rules += probe_rule(questions, Probe::capitalised,
                        "un nome con la sola iniziale maiuscola («Triangolo», «Tri»)");
    // A wrong answer at the first question of the areas, with no point yet.
    const auto first_area = std::find_if(questions.begin(), questions.end(),
                                         [](const Question& question) { return question.exercise == 2; });
    if (first_area != questions.end()) {
        const Moment start = run_keys(first_area->keys);
        // The score line is redrawn after the Enter that follows the report.
        std::string keys = first_area->keys + std::string(wrong_answer) + "\n";
        Moment wrong = run_keys(keys);
        std::string shown;
        for (int enters = 0; enters < 3 && wrong.state.points == start.state.points; ++enters) {
            keys += "\n";
            wrong = run_keys(keys);
        }
        for (const std::string& piece : row_pieces(wrong.rows.front())) {
            if (piece.starts_with("PUNTI")) {
                shown = piece;
            }
        }
        const int taken = static_cast<int>(start.state.points - wrong.state.points);
        rules += "- una risposta sbagliata toglie " + std::to_string(taken) +
                 " punti anche da zero: alla prima domanda dell'esercizio 2 i punti sono " +
                 std::to_string(static_cast<int>(start.state.points)) + ", e dopo «" +
                 std::string(wrong_answer) + "» e Invio in alto si legge «" + shown + "»" +
                 (wrong.state.points < 0 ? ": i punti possono scendere sotto lo zero.\n" : ".\n");
    }
    return rules;
}

// The guide's generated parts, each between its markers.
struct Generated {
    std::string_view name;  // "risposte": <!-- risposte: inizio --> ... <!-- risposte: fine -->
    std::string text;
};

std::optional<std::vector<Generated>> generated_parts()
{
    const Moment menu = run_keys("\n");
    std::string tables;
    std::vector<Question> questions;
    for (const Exercise& exercise : exercises) {
        Walk walk = walk_exercise(exercise, menu.rows);
        if (!walk.error.empty()) {
            std::cerr << "answers_table: " << walk.error << "\n";
            return std::nullopt;
        }
        tables += exercise_table(exercise, walk);
        std::move(walk.questions.begin(), walk.questions.end(), std::back_inserter(questions));
    }
    return std::vector<Generated>{{"regole", answer_rules(questions)}, {"risposte", tables}};
}

std::optional<std::string> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const bool check = arguments.size() == 2 && arguments[0] == "--check";
    const bool update = arguments.size() == 2 && arguments[0] == "--update";
    if (!arguments.empty() && !check && !update) {
        std::cerr << "usage: answers_table [--check GUIDE | --update GUIDE]\n";
        return 2;
    }
    const auto parts = generated_parts();
    if (!parts) {
        return 1;
    }
    if (arguments.empty()) {
        for (const Generated& part : *parts) {
            std::cout << begin_marker(part.name) << part.text << end_marker(part.name);
        }
        return 0;
    }
    const std::string path(arguments[1]);
    const auto guide = read_file(path);
    if (!guide) {
        std::cerr << "answers_table: cannot read " << path << "\n";
        return 2;
    }
    std::string updated = *guide;
    bool differs = false;
    for (const Generated& part : *parts) {
        const std::string begin = begin_marker(part.name);
        const std::string end = end_marker(part.name);
        const std::size_t first = updated.find(begin);
        const std::size_t last = updated.find(end);
        if (first == std::string::npos || last == std::string::npos || last < first) {
            std::cerr << "answers_table: " << path << " has no markers " << trimmed(begin) << " and "
                      << trimmed(end) << "\n";
            return 2;
        }
        const std::size_t text_start = first + begin.size();
        if (updated.compare(text_start, last - text_start, part.text) != 0) {
            differs = true;
            updated.replace(text_start, last - text_start, part.text);
        }
    }
    if (check) {
        if (!differs) {
            return 0;
        }
        std::cerr << "answers_table: what " << path
                  << " says about answers differs from what the program accepts; run answers_table --update "
                  << path << "\n";
        return 1;
    }
    if (const std::error_code error = write_whole_file(path, updated)) {
        std::cerr << "answers_table: " << path << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}

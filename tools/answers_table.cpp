// answers_table: what the teacher's guide says about answers, made by the
// program itself (answers/answer_walk.hpp) so that it cannot drift from it.
// The guide holds two generated parts, each between its markers: "regole",
// the rules that the lines tried at every question show (what an empty line,
// blanks, a comma, "0", a unit, an angle without "°", an abbreviation or a
// capital do), with what a wrong answer does to points still at zero; and
// "risposte", the table of each exercise: its questions, the answers that
// count, what an empty line does, the points and the command words; and
// "lezione", the table of the lesson page: how many questions each exercise
// asks and how to start at it and print its sheet.
//
//   answers_table                 prints both parts (Markdown)
//   answers_table --check GUIDE   exit 1 unless GUIDE holds them between its markers
//   answers_table --update GUIDE  writes them between GUIDE's markers
#include <algorithm>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "answers/answer_walk.hpp"
#include "app/output_file.hpp"
#include "screen/cp437.hpp"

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

// A marker as a message names it, without its line end.
std::string without_line_end(std::string marker)
{
    marker.pop_back();
    return marker;
}

// Appends word to text, after separator unless text is empty.
void join(std::string& text, std::string_view separator, std::string_view word)
{
    if (!text.empty()) {
        text.append(separator);
    }
    text.append(word);
}

std::string code(const std::string& cp437)
{
    return std::string("`").append(cp437_to_utf8(cp437)).append("`");
}

std::string table_cell(std::string_view text)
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

std::optional<Outcome> probe_outcome(const WalkedQuestion& question, Probe probe)
{
    for (const ProbeResult& result : question.probes) {
        if (result.probe == probe) {
            return result.outcome;
        }
    }
    return std::nullopt;
}

// What a line does, as a cell of the table says it.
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

// What a line does, as the rules say it.
std::string_view outcome_words(Outcome outcome)
{
    switch (outcome) {
    case Outcome::counts:
        return "vale come la risposta giusta";
    case Outcome::wrong:
        return "conta un errore";
    case Outcome::asked_again:
        return "fa solo ripetere la domanda, senza errore";
    case Outcome::redo:
        return "fa scrivere «Redo from start» e ripetere la domanda, senza errore";
    }
    return "";
}

// One exercise's table, and what it says of the command words at its Enter waits.
std::string exercise_table(const WalkedExercise& exercise)
{
    std::ostringstream table;
    table << "### " << exercise.number << ". " << exercise.title << "\n\n"
          << "| | domanda | risposte che valgono | riga vuota | punti | `*` `-` `p` `no` |\n"
          << "| --- | --- | --- | --- | --- | --- |\n";
    int number = 0;
    for (const WalkedQuestion& question : exercise.questions) {
        std::string answers;
        for (const std::string& answer : question.answers) {
            join(answers, " ", code(answer));
        }
        const Outcome empty_line = probe_outcome(question, Probe::empty_line).value_or(Outcome::counts);
        table << "| " << ++number << " | "
              << table_cell(std::string("`").append(question.question).append("`")) << " | "
              << table_cell(answers) << " | " << outcome_cell(empty_line) << " | "
              << (question.scores ? "sì" : "no") << " | " << (question.takes_command_words ? "sì" : "no")
              << " |\n";
    }
    table << "\n";
    const int waits = exercise.waits_without_words;
    if (waits > 0) {
        table << "Le parole di comando non valgono a " << waits
              << (waits == 1 ? " attesa di «invio»" : " attese di «invio»")
              << " di questo esercizio; valgono a tutte le altre.\n\n";
    } else {
        table << "Le parole di comando valgono anche a ogni attesa di «INVIO» di questo esercizio.\n\n";
    }
    return table.str();
}

// A question with the exercise it belongs to and its number there (from 1).
struct Place {
    int exercise;
    int number;
    const WalkedQuestion* question;
};

// "a, b e c".
std::string listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        join(text, i + 1 == items.size() ? " e " : ", ", items[i]);
    }
    return text;
}

// "1–3, 5 e 7": question numbers as runs.
std::string number_runs(const std::vector<int>& numbers)
{
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) {
            ++j;
        }
        if (j == i + 1) {
            runs.push_back(std::to_string(numbers[i]));
            runs.push_back(std::to_string(numbers[j]));
        } else {
            runs.push_back(std::to_string(numbers[i]) + (j > i ? "–" + std::to_string(numbers[j]) : ""));
        }
        i = j + 1;
    }
    return listed(runs);
}

std::string first_word(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

// Where the questions of one exercise stand among those a probe was tried at:
// the whole exercise (empty), the questions of one text or of one first word,
// or their numbers.
std::string where_in_exercise(const std::vector<Place>& group, const std::vector<Place>& tried)
{
    std::vector<Place> of_exercise;
    std::copy_if(tried.begin(), tried.end(), std::back_inserter(of_exercise),
                 [&](const Place& place) { return place.exercise == group.front().exercise; });
    if (group.size() == of_exercise.size()) {
        return {};
    }
    const std::string& text = group.front().question->question;
    const auto all_alike = [&](auto key) {
        const auto alike = [&](const Place& place) { return key(place.question->question) == key(text); };
        return group.size() > 1 && std::all_of(group.begin(), group.end(), alike) &&
               static_cast<std::size_t>(std::count_if(of_exercise.begin(), of_exercise.end(), alike)) ==
                   group.size();
    };
    if (all_alike([](const std::string& question) { return question; })) {
        return " alle domande `" + text + "`";
    }
    if (all_alike(first_word)) {
        return " alle domande che cominciano con `" + first_word(text) + "`";
    }
    std::vector<int> numbers;
    numbers.reserve(group.size());
    for (const Place& place : group) {
        numbers.push_back(place.number);
    }
    return (numbers.size() == 1 ? " alla domanda " : " alle domande ") + number_runs(numbers);
}

// One rule: what a line does at every question it was tried at, in short
// sentences. When it does the same everywhere, one sentence says so; else one
// sentence for the exercises where it does one thing throughout, and one for
// each exercise where it does more than one, question by question.
std::string probe_rule(const AnswerWalk& walk, Probe probe, std::string_view what, std::string_view samples)
{
    std::vector<Place> tried;
    for (const WalkedExercise& exercise : walk.exercises) {
        int number = 0;
        for (const WalkedQuestion& question : exercise.questions) {
            ++number;
            if (probe_outcome(question, probe)) {
                tried.push_back({exercise.number, number, &question});
            }
        }
    }
    if (tried.empty()) {
        return {};
    }
    const auto outcome_at = [probe](const Place& place) { return *probe_outcome(*place.question, probe); };
    const auto distinct = [&](const std::vector<Place>& places) {
        std::vector<Outcome> outcomes;
        for (const Place& place : places) {
            if (std::find(outcomes.begin(), outcomes.end(), outcome_at(place)) == outcomes.end()) {
                outcomes.push_back(outcome_at(place));
            }
        }
        return outcomes;
    };
    std::string rule = std::string("- **").append(what).append("** (").append(samples).append(").");
    const std::vector<Outcome> outcomes = distinct(tried);
    if (outcomes.size() == 1) {
        return rule
            .append(tried.size() == 1 ? " Alla domanda"
                                      : " A tutte le " + std::to_string(tried.size()) + " domande")
            .append(" dove è provato ")
            .append(outcome_words(outcomes.front()))
            .append(".\n");
    }
    // The exercises where it does one thing throughout, by that thing, and
    // one sentence for each of the others.
    std::vector<std::pair<Outcome, std::vector<std::string>>> whole;
    std::vector<std::string> mixed;
    for (const WalkedExercise& exercise : walk.exercises) {
        std::vector<Place> of_exercise;
        std::copy_if(tried.begin(), tried.end(), std::back_inserter(of_exercise),
                     [&](const Place& place) { return place.exercise == exercise.number; });
        if (of_exercise.empty()) {
            continue;
        }
        const std::vector<Outcome> here = distinct(of_exercise);
        const std::string number = std::to_string(exercise.number);
        if (here.size() == 1) {
            const auto same = std::find_if(whole.begin(), whole.end(),
                                           [&](const auto& entry) { return entry.first == here.front(); });
            if (same == whole.end()) {
                whole.push_back({here.front(), {number}});
            } else {
                same->second.push_back(number);
            }
            continue;
        }
        std::string parts;
        for (const Outcome outcome : here) {
            std::vector<Place> group;
            std::copy_if(of_exercise.begin(), of_exercise.end(), std::back_inserter(group),
                         [&](const Place& place) { return outcome_at(place) == outcome; });
            join(parts, "; ",
                 where_in_exercise(group, tried).substr(1) + " " + std::string(outcome_words(outcome)));
        }
        mixed.push_back(std::string("Nell'esercizio ").append(number).append(": ").append(parts).append("."));
    }
    for (const auto& [outcome, numbers] : whole) {
        rule.append(numbers.size() == 1 ? " Nell'esercizio " : " Negli esercizi ")
            .append(listed(numbers))
            .append(" ")
            .append(outcome_words(outcome))
            .append(".");
    }
    for (const std::string& sentence : mixed) {
        rule.append(" ").append(sentence);
    }
    return rule.append("\n");
}

// The score the top row shows: "PUNTI -100".
std::string shown_points(const std::string& top_row)
{
    const std::size_t start = top_row.find("PUNTI");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = top_row.find("  ", start);
    return top_row.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A wrong answer at the first question of the areas, with no point yet: what
// it takes, and the score the pupil then reads.
std::string points_rule(const AnswerWalk& walk)
{
    const auto areas = std::find_if(walk.exercises.begin(), walk.exercises.end(),
                                    [](const WalkedExercise& exercise) { return exercise.number == 2; });
    if (areas == walk.exercises.end() || areas->questions.empty()) {
        return {};
    }
    const std::string& keys = areas->questions.front().keys;
    const ScreenAfter start = screen_after(keys);
    // The score line is redrawn after the Enter that follows the report.
    std::string typed = keys + std::string(wrong_answer) + "\n";
    ScreenAfter wrong = screen_after(typed);
    for (int enters = 0; enters < 3 && wrong.state.points == start.state.points; ++enters) {
        typed += "\n";
        wrong = screen_after(typed);
    }
    const int taken = static_cast<int>(start.state.points - wrong.state.points);
    return "- **Una risposta sbagliata** toglie " + std::to_string(taken) +
           " punti, anche da zero. Alla prima domanda dell'esercizio 2 i punti sono " +
           std::to_string(static_cast<int>(start.state.points)) + "; dopo «" + std::string(wrong_answer) +
           "» e Invio in alto si legge «" + shown_points(wrong.rows.front()) + "»." +
           (wrong.state.points < 0 ? " I punti possono scendere sotto lo zero.\n" : "\n");
}

// How the rules and the tables name questions and signs, said once before them.
constexpr std::string_view rules_legend =
    "Come si leggono: i numeri delle domande sono quelli delle tabelle degli esercizi, più sotto, e "
    "«13–24» vuol dire dalla domanda 13 alla 24. Nel testo di una domanda «·» segna dove lo schermo va "
    "a capo. «*» fra le scelte («R * A * O», «90° * 45° * 135°») è scritto così sullo schermo e le "
    "separa: lì non è la parola di comando `*`.\n\n";

std::string answer_rules(const AnswerWalk& walk)
{
    struct Rule {
        Probe probe;
        std::string_view what;
        std::string_view samples;
    };
    constexpr Rule rules[] = {
        {Probe::empty_line, "Una riga vuota", "solo Invio"},
        {Probe::leading_blank, "Uno spazio prima della risposta", "« triangolo», « 16»"},
        {Probe::trailing_blank, "Uno spazio dopo la risposta", "«triangolo », «16 »"},
        {Probe::comma, "Una virgola seguita da altro dopo la risposta", "per esempio «16,5»"},
        {Probe::zero, "«0»", "dove la risposta è un numero diverso da 0"},
        {Probe::number_word, "Un numero scritto in lettere", "«tre»"},
        {Probe::with_unit, "Il numero giusto seguito da una parola", "«16 quadretti»"},
        {Probe::without_degree, "La misura di un angolo senza «°»", "«90» invece di «90°»"},
        {Probe::full_name, "Il nome intero dove la tabella elenca solo l'inizio del nome",
         "«triangolo» invece di «tri»"},
        {Probe::capitalised, "Un nome con la sola iniziale maiuscola", "«Triangolo», «Tri»"},
    };
    std::string text(rules_legend);
    for (const Rule& rule : rules) {
        text += probe_rule(walk, rule.probe, rule.what, rule.samples);
    }
    return text + points_rule(walk);
}

// The lesson page's table: each exercise with the number of its questions,
// the commands and the address that start at it, and the one that prints its
// sheet.
std::string lesson_table(const AnswerWalk& walk)
{
    std::ostringstream table;
    table << "| esercizio | domande | nel programma | nella pagina | la scheda |\n"
          << "| --- | --- | --- | --- | --- |\n";
    for (const WalkedExercise& exercise : walk.exercises) {
        const std::string number = std::to_string(exercise.number);
        table << "| " << number << ". " << exercise.title << " | " << exercise.questions.size()
              << " | `pelixar --esercizio " << number << "` | `?esercizio=" << number
              << "` | `pelixar-headless --schede scheda-" << number << ".pdf --esercizio " << number
              << "` |\n";
    }
    return table.str();
}

// The guide's generated parts, each between its markers.
struct Generated {
    std::string_view name;
    std::string text;
};

std::optional<std::vector<Generated>> generated_parts()
{
    const AnswerWalk walk = walk_answers();
    if (!walk.error.empty()) {
        std::cerr << "answers_table: " << walk.error << "\n";
        return std::nullopt;
    }
    std::string tables =
        "Nella colonna «domanda», «·» segna dove lo schermo va a capo e «*» separa le scelte, come sullo "
        "schermo (lì non è la parola di comando `*`).\n\n";
    for (const WalkedExercise& exercise : walk.exercises) {
        tables += exercise_table(exercise);
    }
    return std::vector<Generated>{
        {"regole", answer_rules(walk)}, {"lezione", lesson_table(walk)}, {"risposte", tables}};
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
    const auto guide = read_whole_file(path);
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
            std::cerr << "answers_table: " << path << " has no markers " << without_line_end(begin) << " and "
                      << without_line_end(end) << "\n";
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

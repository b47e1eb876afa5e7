// answers_table: the table of the teacher's guide that says, for each
// question of each exercise, which answers count. It is made by the program
// itself (answers/answer_walk.hpp), so it cannot drift from it.
//
//   answers_table                 prints the table (Markdown)
//   answers_table --check GUIDE   exit 1 unless GUIDE holds it between its markers
//   answers_table --update GUIDE  writes it between GUIDE's markers
#include <fstream>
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

constexpr std::string_view begin_marker = "<!-- risposte: inizio -->\n";
constexpr std::string_view end_marker = "<!-- risposte: fine -->\n";

// A marker as a message names it, without its line end.
std::string_view without_line_end(std::string_view marker)
{
    return marker.substr(0, marker.size() - 1);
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

// One exercise's table, and what it says of the command words at its Enter waits.
std::string exercise_table(const WalkedExercise& exercise)
{
    std::ostringstream table;
    table << "### " << exercise.number << ". " << exercise.title << "\n\n"
          << "| | domanda | risposte che valgono | punti | `*` `-` `p` `no` |\n"
          << "| --- | --- | --- | --- | --- |\n";
    int number = 0;
    for (const WalkedQuestion& question : exercise.questions) {
        std::string answers;
        for (const std::string& answer : question.answers) {
            answers.append(answers.empty() ? "" : " ").append(code(answer));
        }
        table << "| " << ++number << " | "
              << table_cell(std::string("`").append(question.question).append("`")) << " | "
              << table_cell(answers) << " | " << (question.scores ? "sì" : "no") << " | "
              << (question.takes_command_words ? "sì" : "no") << " |\n";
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

std::optional<std::string> answers_table()
{
    const AnswerWalk walk = walk_answers();
    if (!walk.error.empty()) {
        std::cerr << "answers_table: " << walk.error << "\n";
        return std::nullopt;
    }
    std::string table;
    for (const WalkedExercise& exercise : walk.exercises) {
        table += exercise_table(exercise);
    }
    return table;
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
    const auto table = answers_table();
    if (!table) {
        return 1;
    }
    if (arguments.empty()) {
        std::cout << *table;
        return 0;
    }
    const std::string path(arguments[1]);
    const auto guide = read_file(path);
    const std::size_t begin = guide ? guide->find(begin_marker) : std::string::npos;
    const std::size_t end = guide ? guide->find(end_marker) : std::string::npos;
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        std::cerr << "answers_table: " << path << " has no markers " << without_line_end(begin_marker)
                  << " and " << without_line_end(end_marker) << "\n";
        return 2;
    }
    const std::size_t table_start = begin + begin_marker.size();
    const std::string_view committed = std::string_view(*guide).substr(table_start, end - table_start);
    if (check) {
        if (committed == *table) {
            return 0;
        }
        std::cerr << "answers_table: the table in " << path
                  << " differs from what the program accepts; run answers_table --update " << path << "\n";
        return 1;
    }
    const std::string updated = guide->substr(0, table_start) + *table + guide->substr(end);
    if (const std::error_code error = write_whole_file(path, updated)) {
        std::cerr << "answers_table: " << path << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}

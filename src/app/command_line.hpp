// The command line of both programs as a table of options: each row has the
// option's Italian word, its English word (where it differs), the name of the
// value it takes (none for a switch), one line of help in Italian, and what it
// does to the program's settings. Adding an option is adding a row.
//
// The words are whole arguments ("--autore TESTO", never "--autore=TESTO");
// every failure is one line in Italian, which the program prints after its own
// name before it exits with status 2:
//   unknown word       opzione sconosciuta: --x (pelixar --help elenca le opzioni)
//   missing value      --autore vuole un TESTO
//   value refused      what the row's action says
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "lesson/author_text.hpp"
#include "program/start_at.hpp"
#include "screen/unseen_characters.hpp"

namespace pelixar {

// What a program is asked to do: its work, or only to say how it is used or
// which version it is.
enum class ProgramAction { run, help, version };

// Why an option's value is refused; nothing when it is taken.
using Refusal = std::optional<std::string>;

template <typename Settings> struct CommandOption {
    std::string_view italian;     // "--autore"
    std::string_view english;     // "--author"; empty when the word is the same
    std::string_view value_name;  // "TESTO"; empty for an option that takes no value
    std::string_view help;        // one line of help, in Italian
    // Sets what the option asks; returns why a value is refused.
    Refusal (*apply)(Settings& settings, std::string_view value);
};

// The settings type a field belongs to: Options for &Options::text.
template <typename Field> struct settings_of;
template <typename Settings, typename Value> struct settings_of<Value Settings::*> {
    using type = Settings;
};

// An action that switches a field on: {"--text", ..., switch_on<&Options::text>}.
template <auto field>
Refusal switch_on(typename settings_of<decltype(field)>::type& settings, std::string_view /*value*/)
{
    settings.*field = true;
    return std::nullopt;
}

// An action that keeps the value in a field: {"--keys", ..., keep_value<&Options::keys_file>}.
template <auto field>
Refusal keep_value(typename settings_of<decltype(field)>::type& settings, std::string_view value)
{
    settings.*field = std::string(value);
    return std::nullopt;
}

// The number that the whole value writes; nothing when any of it is not the
// number.
template <typename Number> std::optional<Number> number_in(std::string_view value)
{
    Number number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return number;
}

// --autore's text as the title's line (code page 437), or why it cannot be.
inline Refusal take_author_line(std::optional<std::string>& line, std::string_view text)
{
    AuthorLineCheck check = check_author_line(text);
    if (!check.line) {
        return std::move(check.refusal);
    }
    line = std::move(check.line);
    return std::nullopt;
}

// The rows both programs have, for settings with the fields `action` and
// `author_line`.
template <typename Settings>
constexpr CommandOption<Settings> author_line_option = {
    "--autore", "--author", "TESTO", "la riga sotto \"AUTORE :\", fino a 31 caratteri",
    [](Settings& settings, std::string_view text) { return take_author_line(settings.author_line, text); }};
// --esercizio: the exercise a run starts at, for settings with the field
// `exercise` (std::optional<int>).
template <typename Settings>
constexpr CommandOption<Settings> exercise_option = {
    "--esercizio", "--exercise", "N", "parte dalla domanda sulla dimostrazione dell'esercizio N (da 1 a 6)",
    [](Settings& settings, std::string_view value) -> Refusal {
        settings.exercise = exercise_named(value);
        if (!settings.exercise) {
            return "--esercizio vuole il numero di un esercizio, da 1 a 6";
        }
        return std::nullopt;
    }};
template <typename Settings>
constexpr CommandOption<Settings> help_option = {"--help", "", "", "questo aiuto",
                                                 [](Settings& settings, std::string_view) -> Refusal {
                                                     settings.action = ProgramAction::help;
                                                     return std::nullopt;
                                                 }};
template <typename Settings>
constexpr CommandOption<Settings> version_option = {"--version", "", "", "la versione",
                                                    [](Settings& settings, std::string_view) -> Refusal {
                                                        settings.action = ProgramAction::version;
                                                        return std::nullopt;
                                                    }};

// What the window's message box says when its command line is refused: the
// refusal, then where a teacher mends it. Started from the desktop's menu, the
// command line is the Exec= line of the menu entry, in the copy a teacher made
// of it to give the class's name or an exercise.
inline std::string refusal_for_the_teacher(std::string_view refusal)
{
    const std::string_view entry =
        "nella copia della voce del menu che avvia Pelixar (il file pelixar.desktop in "
        "/usr/local/share/applications o in ~/.local/share/applications), alla riga Exec=";
    const std::string mend = refusal.starts_with(author_refusal_start)
                                 ? "Il nome della classe si cambia dove è scritto, dopo --autore: "
                                 : "Si corregge dove è scritto: ";
    return "Pelixar non può partire:\n\n" + std::string(refusal) + "\n\n" + mend + std::string(entry) + ".";
}

// Applies the options of `arguments` (the program's arguments after its name)
// to `settings`, in order; returns the line that says what is wrong.
template <typename Settings, std::size_t Extent>
Refusal read_command_line(std::string_view program, std::span<const CommandOption<Settings>, Extent> table,
                          std::span<const char* const> arguments, Settings& settings)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        const auto option = std::find_if(table.begin(), table.end(), [&](const CommandOption<Settings>& row) {
            return word == row.italian || (!row.english.empty() && word == row.english);
        });
        if (option == table.end()) {
            return "opzione sconosciuta: " + shown_safely(word) + " (" + std::string(program) +
                   " --help elenca le opzioni)";
        }
        std::string_view value;
        if (!option->value_name.empty()) {
            if (i + 1 == arguments.size()) {
                return std::string(word) + " vuole un " + std::string(option->value_name);
            }
            value = arguments[++i];
        }
        if (auto refusal = option->apply(settings, value)) {
            return refusal;
        }
    }
    return std::nullopt;
}

// The table as --help lists it, one option a line:
//   "  --autore TESTO, --author TESTO   il nome sotto AUTORE : ..."
template <typename Settings, std::size_t Extent>
std::string describe_options(std::span<const CommandOption<Settings>, Extent> table)
{
    const auto words = [](const CommandOption<Settings>& row) {
        std::string value;
        if (!row.value_name.empty()) {
            value.assign(1, ' ').append(row.value_name);
        }
        std::string text = std::string(row.italian).append(value);
        if (!row.english.empty()) {
            text.append(", ").append(row.english).append(value);
        }
        return text;
    };
    std::size_t width = 0;
    for (const auto& row : table) {
        width = std::max(width, words(row).size());
    }
    std::string text;
    for (const auto& row : table) {
        const std::string left = words(row);
        text += "  " + left + std::string(width - left.size() + 3, ' ') + std::string(row.help) + "\n";
    }
    return text;
}

// What the program prints instead of running, for --help or --version; nothing
// when it is to run. The usage names the program, says what it does in
// `purpose` (whole lines), then lists the table.
template <typename Settings, std::size_t Extent>
std::optional<std::string> answer_instead_of_running(ProgramAction action, std::string_view program,
                                                     std::string_view version, std::string_view purpose,
                                                     std::span<const CommandOption<Settings>, Extent> table)
{
    switch (action) {
    case ProgramAction::help:
        return "uso: " + std::string(program) + " [OPZIONI]\n" + std::string(purpose) +
               "Accanto a ogni parola italiana c'è quella inglese, che vale uguale.\n\n" +
               describe_options(table);
    case ProgramAction::version:
        return std::string(program) + " " + std::string(version) + "\n";
    case ProgramAction::run:
        break;
    }
    return std::nullopt;
}

}  // namespace pelixar

// pelixar-headless: runs the whole tutor on keys from a script and reports what
// the screen and the lesson hold when the program ends or waits for a key the
// script does not have.
//
//   pelixar-headless [--keys FILE] [--png FILE] [--raw FILE] [--text] [--voce] [--state] [--scale N]
//                    [--stampa] [--autore TEXT] [--esercizio N]
//   pelixar-headless --schede FILE.pdf [--autore TEXT] [--esercizio N]
//   pelixar-headless --servi [--lan] [--porta N] [--sito FOLDER] [--autore TEXT] [--esercizio N] [--voce]
//                    [--velocita N] [--scansione] [--passo MS]
//   pelixar-headless --help | --version
//
// --voce (--voice) prints each utterance the voice would read aloud, one line
// "voce: TEXT" each in the order they were made, after the text and before the
// state: what the window and the page speak for the same keys.
//
// --esercizio N (--exercise) starts the run at exercise N's demo question, as
// the keys Enter, N and Enter would from the title (program/start_at.hpp); the
// script's keys follow from there.
//
// --servi (--serve) serves the web page's site to a class's tablets until
// Ctrl+C, printing the addresses to open (server/serve_command.hpp); the
// options after it in the usage above go into the page every tablet gets.
//
// --schede (--worksheets) writes the A4 worksheets to print, with the class
// name of --autore in each page's header, and with --esercizio only that
// exercise's pages and their answers; it reads and runs a script only when
// another output asks for the screen too.
//
// A problem is one line on standard error, "pelixar-headless: PATH: REASON";
// the exit status is 2 for what the user can mend (an argument, the script, a
// path) and 1 for a fault of the machine (a full disk, a file-size limit).

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/command_line.hpp"
#include "app/output_file.hpp"
#include "app/script_input.hpp"
#include "app/serve_options.hpp"
#include "program/scripted_run.hpp"
#include "screen/png_writer.hpp"
#include "screen/print_palette.hpp"
#include "screen/unseen_characters.hpp"
#include "worksheets/worksheets.hpp"

namespace {

constexpr std::string_view program_name = "pelixar-headless";

struct Options {
    pelixar::ProgramAction action = pelixar::ProgramAction::run;
    std::optional<std::string> keys_file;
    std::optional<std::string> png_file;
    std::optional<std::string> raw_file;
    std::optional<std::string> worksheets_file;
    bool text = false;
    bool voice = false;
    bool state = false;
    int scale = 1;
    bool printing_palette = false;
    std::optional<std::string> author_line;  // code page 437
    std::optional<int> exercise;             // --esercizio
    // --servi and the page's settings it serves; --voce is the page's voice there.
    bool serve = false;
    bool lan = false;
    int port = 8000;
    std::optional<std::string> site;
    double voice_speed = pelixar::usual_speed;
    bool scanning = false;
    int scan_step_ms = pelixar::usual_scan_step_ms;
};

using pelixar::keep_value;
using pelixar::Refusal;
using pelixar::switch_on;

Refusal set_scale(Options& options, std::string_view value)
{
    const std::optional<int> scale = pelixar::number_in<int>(value);
    if (!scale || *scale < 1 || *scale > 16) {
        return "--scale vuole un numero intero da 1 a 16";
    }
    options.scale = *scale;
    return std::nullopt;
}

// Each option in the order --help lists it.
constexpr pelixar::CommandOption<Options> options_table[] = {
    {"--keys", "", "FILE", "i tasti dal FILE (o dall'ingresso standard)", keep_value<&Options::keys_file>},
    {"--png", "", "FILE", "lo schermo nel FILE, un'immagine PNG", keep_value<&Options::png_file>},
    {"--raw", "", "FILE", "lo schermo nel FILE, un byte per punto", keep_value<&Options::raw_file>},
    {"--text", "", "", "le 25 righe dello schermo come testo", switch_on<&Options::text>},
    {"--voce", "--voice", "", "ciò che la voce legge, una riga \"voce: \" ciascuna",
     switch_on<&Options::voice>},
    {"--state", "", "", "lo stato della lezione, un campo per riga", switch_on<&Options::state>},
    {"--scale", "", "N", "ogni punto del PNG N x N (N da 1 a 16)", set_scale},
    {"--stampa", "--print", "", "il PNG nei colori per la stampa", switch_on<&Options::printing_palette>},
    {"--schede", "--worksheets", "FILE", "le schede da stampare nel FILE, un PDF A4",
     keep_value<&Options::worksheets_file>},
    pelixar::author_line_option<Options>,
    pelixar::exercise_option<Options>,
    pelixar::serve_option<Options>,
    pelixar::lan_option<Options>,
    pelixar::port_option<Options>,
    pelixar::site_option<Options>,
    pelixar::voice_speed_option<Options>,
    {"--scansione", "--scanning", "", "con --servi, la scansione a un sensore nella pagina",
     switch_on<&Options::scanning>},
    pelixar::scan_step_option<Options>,
    pelixar::help_option<Options>,
    pelixar::version_option<Options>,
};

constexpr std::string_view purpose =
    "Fa girare Pelixar senza finestra sui tasti di uno script (ogni carattere un\n"
    "tasto, un a capo è Invio) e alla fine scrive ciò che mostra lo schermo.\n";

// The name is the user's own text, a path: it is printed as a terminal shows it.
void report(const std::string& name, const std::string& reason)
{
    std::cerr << "pelixar-headless: " << pelixar::shown_safely(name) << ": " << reason << "\n";
}

// The exit status a write leaves: 0 when it worked.
int status_of(const std::string& name, std::error_code written)
{
    if (!written) {
        return 0;
    }
    report(name, pelixar::reason_in_italian(written));
    return pelixar::is_machine_fault(written) ? 1 : 2;
}

// What the run's screen and voice are asked for: the picture, the raw
// pixels, the text, the utterances and the state; the worst status of them.
int write_run(const Options& options, const pelixar::ScriptedRun& run)
{
    int status = 0;
    const pelixar::Surface& screen = run.lesson->screen;
    if (options.png_file) {
        const std::string png = options.printing_palette
                                    ? pelixar::surface_png(screen, options.scale, pelixar::printing_palette())
                                    : pelixar::surface_png(screen, options.scale);
        status =
            std::max(status, status_of(*options.png_file, pelixar::write_whole_file(*options.png_file, png)));
    }
    if (options.raw_file) {
        const auto& pixels = screen.pixels();
        const std::string raw(pixels.begin(), pixels.end());
        status =
            std::max(status, status_of(*options.raw_file, pelixar::write_whole_file(*options.raw_file, raw)));
    }
    std::string printed;
    if (options.text) {
        printed += pelixar::describe_text(screen);
    }
    for (const std::string& utterance : run.utterances) {
        printed += "voce: " + utterance + "\n";
    }
    if (options.state) {
        const pelixar::TextCursor cursor = screen.cursor();
        printed += std::string("status=") + (run.status == pelixar::RunStatus::ended ? "ended" : "waiting") +
                   "\n" + "cursor=" + std::to_string(cursor.row) + "," + std::to_string(cursor.column) +
                   "\n" + pelixar::describe_state(run.lesson->state);
    }
    return std::max(status, status_of("uscita standard", pelixar::write_all(STDOUT_FILENO, printed)));
}

int run(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Options options;
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (const auto problem =
            pelixar::read_command_line(program_name, std::span(options_table), arguments, options)) {
        std::cerr << program_name << ": " << *problem << "\n";
        return 2;
    }
    if (const auto answer = pelixar::answer_instead_of_running(options.action, program_name, PELIXAR_VERSION,
                                                               purpose, std::span(options_table))) {
        return status_of("uscita standard", pelixar::write_all(STDOUT_FILENO, *answer));
    }
    if (options.serve) {
        return pelixar::serve_in_terminal(pelixar::serve_request_of(options), "/proc/self/exe",
                                          std::string(program_name));
    }
    int status = 0;
    if (options.worksheets_file) {
        const pelixar::WorksheetsPdf pdf = pelixar::worksheets_pdf(options.author_line, options.exercise);
        if (!pdf.error.empty()) {
            report(*options.worksheets_file, pdf.error);
            return 1;
        }
        status = status_of(*options.worksheets_file,
                           pelixar::write_whole_file(*options.worksheets_file, pdf.bytes));
        const bool screen_asked = options.keys_file || options.png_file || options.raw_file || options.text ||
                                  options.voice || options.state;
        if (!screen_asked) {
            return status;
        }
    }
    pelixar::ScriptInput input = pelixar::read_script(options.keys_file);
    if (!input.failure.empty()) {
        report(input.name, input.failure);
        return 2;
    }

    const pelixar::ScriptedRun run = pelixar::run_script(
        std::move(input.keys), {},
        {.author_line = options.author_line,
         .utterances = options.voice ? pelixar::Utterances::kept : pelixar::Utterances::dropped,
         .exercise = options.exercise});
    return std::max(status, write_run(options, run));
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "pelixar-headless: la memoria è finita\n";
        return 1;
    }
}

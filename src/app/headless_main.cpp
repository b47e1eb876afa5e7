// pelixar-headless: runs the whole tutor on keys from a script and reports what
// the screen and the lesson hold when the program ends or waits for a key the
// script does not have.
//
//   pelixar-headless [--keys FILE] [--png FILE] [--raw FILE] [--text] [--voce] [--state] [--scale N]
//
// --voce (--voice) prints each utterance the voice would read aloud, one line
// "voce: TEXT" each in the order they were made, after the text and before the
// state: what the window and the page speak for the same keys.
//
// A problem is one line on standard error, "pelixar-headless: PATH: REASON";
// the exit status is 2 for what the user can mend (an argument, the script, a
// path) and 1 for a fault of the machine (a full disk, a file-size limit).

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/output_file.hpp"
#include "app/script_input.hpp"
#include "lesson/scripted_run.hpp"
#include "screen/png_writer.hpp"

namespace {

struct Options {
    std::optional<std::string> keys_file;
    std::optional<std::string> png_file;
    std::optional<std::string> raw_file;
    bool text = false;
    bool voice = false;
    bool state = false;
    int scale = 1;
};

constexpr const char* usage = "usage: pelixar-headless [--keys FILE] [--png FILE] [--raw FILE] [--text] "
                              "[--voce] [--state] [--scale N]\n";

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--text") {
            options.text = true;
        } else if (arg == "--voce" || arg == "--voice") {
            options.voice = true;
        } else if (arg == "--state") {
            options.state = true;
        } else if (arg == "--keys" && has_value) {
            options.keys_file = argv[++i];
        } else if (arg == "--png" && has_value) {
            options.png_file = argv[++i];
        } else if (arg == "--raw" && has_value) {
            options.raw_file = argv[++i];
        } else if (arg == "--scale" && has_value) {
            const std::string_view value = argv[++i];
            int scale = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), scale);
            if (error != std::errc{} || end != value.data() + value.size() || scale < 1 || scale > 16) {
                std::cerr << "pelixar-headless: --scale takes a whole number from 1 to 16\n";
                return std::nullopt;
            }
            options.scale = scale;
        } else {
            std::cerr << "pelixar-headless: unknown or incomplete argument '" << arg << "'\n" << usage;
            return std::nullopt;
        }
    }
    return options;
}

void report(const std::string& name, const std::string& reason)
{
    std::cerr << "pelixar-headless: " << name << ": " << reason << "\n";
}

// The exit status a write leaves: 0 when it worked.
int status_of(const std::string& name, std::error_code written)
{
    if (!written) {
        return 0;
    }
    report(name, written.message());
    return pelixar::is_machine_fault(written) ? 1 : 2;
}

int run(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported,
    // instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto options = parse_options(argc, argv);
    if (!options) {
        return 2;
    }
    pelixar::ScriptInput input = pelixar::read_script(options->keys_file);
    if (!input.failure.empty()) {
        report(input.name, input.failure);
        return 2;
    }

    const pelixar::ScriptedRun run = pelixar::run_script(
        std::move(input.keys), {}, options->voice ? pelixar::Utterances::kept : pelixar::Utterances::dropped);
    const pelixar::Surface& screen = run.lesson->screen;
    int status = 0;
    if (options->png_file) {
        const std::string png = pelixar::surface_png(screen, options->scale);
        status = std::max(status,
                          status_of(*options->png_file, pelixar::write_whole_file(*options->png_file, png)));
    }
    if (options->raw_file) {
        const auto& pixels = screen.pixels();
        const std::string raw(pixels.begin(), pixels.end());
        status = std::max(status,
                          status_of(*options->raw_file, pelixar::write_whole_file(*options->raw_file, raw)));
    }
    std::string printed;
    if (options->text) {
        printed += pelixar::describe_text(screen);
    }
    for (const std::string& utterance : run.utterances) {
        printed += "voce: " + utterance + "\n";
    }
    if (options->state) {
        const pelixar::TextCursor cursor = screen.cursor();
        printed += std::string("status=") + (run.status == pelixar::RunStatus::ended ? "ended" : "waiting") +
                   "\n" + "cursor=" + std::to_string(cursor.row) + "," + std::to_string(cursor.column) +
                   "\n" + pelixar::describe_state(run.lesson->state);
    }
    status = std::max(status, status_of("standard output", pelixar::write_all(STDOUT_FILENO, printed)));
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "pelixar-headless: out of memory\n";
        return 1;
    }
}

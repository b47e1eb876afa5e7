// pelixar-headless: runs the whole tutor on keys from a script and reports what
// the screen and the lesson hold when the program ends or waits for a key the
// script does not have.
//
//   pelixar-headless [--keys FILE] [--png FILE] [--raw FILE] [--text] [--state] [--scale N]

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "lesson/scripted_run.hpp"
#include "screen/png_writer.hpp"

namespace {

struct Options {
    std::optional<std::string> keys_file;
    std::optional<std::string> png_file;
    std::optional<std::string> raw_file;
    bool text = false;
    bool state = false;
    int scale = 1;
};

constexpr const char* usage =
    "usage: pelixar-headless [--keys FILE] [--png FILE] [--raw FILE] [--text] [--state] [--scale N]\n";

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--text") {
            options.text = true;
        } else if (arg == "--state") {
            options.state = true;
        } else if (arg == "--keys" && has_value) {
            options.keys_file = argv[++i];
        } else if (arg == "--png" && has_value) {
            options.png_file = argv[++i];
        } else if (arg == "--raw" && has_value) {
            options.raw_file = argv[++i];
        } else if (arg == "--scale" && has_value) {
            const std::string value = argv[++i];
            std::size_t used = 0;
            int scale = 0;
            try {
                scale = std::stoi(value, &used);
            } catch (...) {
                used = 0;
            }
            if (used != value.size() || scale < 1 || scale > 16) {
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

bool write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "pelixar-headless: cannot write " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto options = parse_options(argc, argv);
    if (!options) {
        return 2;
    }
    std::string script;
    if (options->keys_file) {
        std::ifstream in(*options->keys_file, std::ios::binary);
        if (!in) {
            std::cerr << "pelixar-headless: cannot read " << *options->keys_file << "\n";
            return 2;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), {});
    }
    pelixar::ParsedScript parsed = pelixar::keys_from_script(script);
    if (parsed.error) {
        std::cerr << "pelixar-headless: " << parsed.error->message << "\n";
        return 2;
    }

    const pelixar::ScriptedRun run = pelixar::run_script(std::move(parsed.keys));
    const pelixar::Surface& screen = run.lesson->screen;
    bool written = true;
    if (options->png_file) {
        written = write_file(*options->png_file, pelixar::surface_png(screen, options->scale)) && written;
    }
    if (options->raw_file) {
        const auto& pixels = screen.pixels();
        written = write_file(*options->raw_file, std::string(pixels.begin(), pixels.end())) && written;
    }
    if (options->text) {
        std::cout << pelixar::describe_text(screen);
    }
    if (options->state) {
        const pelixar::TextCursor cursor = screen.cursor();
        std::cout << "status=" << (run.status == pelixar::RunStatus::ended ? "ended" : "waiting") << "\n"
                  << "cursor=" << cursor.row << "," << cursor.column << "\n"
                  << pelixar::describe_state(run.lesson->state);
    }
    return written ? 0 : 2;
}

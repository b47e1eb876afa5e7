// pelixar-page-settings PAGE [autore=TEXT] [esercizio=N] [voce=1] [scansione=1]
//                            [passo=MS] [velocita=N]
// Sets the settings a built one-file page starts with, as `pelixar --pagina`
// does (server/page_settings.hpp, the one writer of them): only the settings
// meta's content changes, emptied with no setting. The page is replaced whole
// and only when its text changes, so that the FILE.gz the build wrote beside
// it stays in use while the page is the same. scripts/web runs it.
// Exit status 2 for a setting it does not know or a value it refuses, 1 when
// the page cannot be read or written, or has no settings meta for settings.

#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "app/output_file.hpp"
#include "program/start_at.hpp"
#include "server/page_settings.hpp"
#include "view/input_model.hpp"
#include "voice/voice_settings.hpp"

namespace {

// Sets what KEY=VALUE says; false for a key it does not know or a value refused.
bool take_setting(pelixar::PageSettings& settings, std::string_view pair)
{
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    if (key == "autore") {
        settings.author_text = std::string(value);
    } else if (key == "esercizio") {
        settings.exercise = pelixar::exercise_named(value);
        return settings.exercise.has_value();
    } else if (key == "voce" || key == "scansione") {
        (key == "voce" ? settings.voice : settings.scanning) = value == "1";
        return value == "1";
    } else if (key == "passo") {
        const auto step = pelixar::scan_step_in(value);
        settings.scan_step_ms = step ? std::optional<int>(static_cast<int>(*step)) : std::nullopt;
        return step.has_value();
    } else if (key == "velocita") {
        settings.voice_speed = pelixar::voice_speed_in(value);
        return settings.voice_speed.has_value();
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::span<char* const> arguments(argv, static_cast<std::size_t>(argc));
    if (arguments.size() < 2) {
        std::cerr << "uso / usage: pelixar-page-settings PAGE [KEY=VALUE...]\n";
        return 2;
    }
    const std::string page_path = arguments[1];
    pelixar::PageSettings settings;
    for (const std::string_view pair : arguments.subspan(2)) {
        if (!take_setting(settings, pair)) {
            std::cerr << "pelixar-page-settings: impostazione sconosciuta o rifiutata: " << pair << "\n";
            return 2;
        }
    }
    const std::optional<std::string> page = pelixar::read_whole_file(page_path);
    if (!page) {
        std::cerr << "pelixar-page-settings: non riesco a leggere " << page_path << "\n";
        return 1;
    }
    const std::string query = pelixar::settings_query(settings);
    const std::optional<std::string> written = pelixar::page_with_settings(*page, query);
    if (!written) {
        if (query.empty()) {
            return 0;
        }
        std::cerr << page_path
                  << ": la pagina non ha il posto per le impostazioni (the page has no settings meta)\n";
        return 1;
    }
    if (*written == *page) {
        return 0;
    }
    if (const std::error_code error = pelixar::write_whole_file(page_path, *written)) {
        std::cerr << "pelixar-page-settings: " << page_path << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}

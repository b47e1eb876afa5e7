// The one-file page for a USB stick, pelixar.html, written into a folder with
// the settings a double click is to start with. The settings stand in the
// page as data: the content of <meta name="pelixar-settings" content="...">,
// in the syntax of an address's query (autore=CLASSE%204B&voce=1), which the
// page reads before the address's own query. Only that attribute's value
// changes, so no script or style of the page (nor the hashes its
// Content-Security-Policy holds them to) changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

struct PageSettings {
    std::optional<std::string> author_text;  // UTF-8, as ?autore= takes it
    bool voice = false;
    bool scanning = false;
    std::optional<int> scan_step_ms;    // ?passo=, where not the page's own
    std::optional<double> voice_speed;  // ?velocita=, where not the page's own
};

// "autore=CLASSE%204B&voce=1": every byte but letters, digits and -._~
// percent-encoded, the keys in a fixed order.
std::string settings_query(const PageSettings& settings);

// The page with the settings meta's content set to query, HTML-escaped;
// nothing when the page has no such meta.
std::optional<std::string> page_with_settings(std::string_view page, std::string_view query);

// Where the page is: beside an installed program, share/pelixar/pelixar.html
// of its prefix; in a build tree, pelixar.html beside the program. Nothing
// when neither exists.
std::optional<std::string> find_page(const std::string& program_path);

// Reads the page found for the program, sets the settings and writes
// FOLDER/pelixar.html whole or not at all. Returns the file written, or the
// line in Italian that says why it could not be.
struct PageWritten {
    std::string path;
    std::string problem;
};
PageWritten write_usb_page(const std::string& program_path, const std::string& folder,
                           const PageSettings& settings);

}  // namespace pelixar

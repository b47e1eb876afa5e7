// The one-file page for a USB stick, pelixar.html, written into a folder with
// the settings a double click is to start with (server/page_settings.hpp).
#pragma once

#include <string>

#include "server/page_settings.hpp"

namespace pelixar {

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

/*
 * Finds the page that belongs to the running program, sets the settings in a copy held in memory
 * and writes that copy into the chosen folder. Each failing step ends write_usb_page at once with
 * an empty path and a filled problem; success gives the reverse.
 */
#include "app/usb_page.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/output_file.hpp"

namespace pelixar {

namespace {

constexpr std::string_view page_name = "pelixar.html";

}  // namespace

std::optional<std::string> find_page(const std::string& program_path)
{
    std::error_code error;
    // Links are resolved first, so a program started through a link elsewhere still finds the page
    // near its real file.
    const std::filesystem::path program = std::filesystem::canonical(program_path, error);
    if (error) {
        return std::nullopt;
    }
    const std::filesystem::path folder = program.parent_path();
    // In this order the installed page wins when both exist. The error argument keeps a candidate
    // that cannot be examined from throwing; the search just goes on.
    for (const std::filesystem::path& candidate :
         {folder.parent_path() / "share" / "pelixar" / page_name, folder / page_name}) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

PageWritten write_usb_page(const std::string& program_path, const std::string& folder,
                           const PageSettings& settings)
{
    const auto found = find_page(program_path);
    if (!found) {
        return {{}, "non trovo la pagina pelixar.html (il pacchetto è stato preparato senza la pagina?)"};
    }
    const auto page = read_whole_file(*found);
    if (!page) {
        return {{}, "non riesco a leggere " + *found};
    }
    const std::string query = settings_query(settings);
    std::optional<std::string> written = page_with_settings(*page, query);
    // A page with no place for settings is a failure only when there are settings to put in it;
    // otherwise it is copied unchanged.
    if (!written) {
        if (!query.empty()) {
            return {{}, "la pagina " + *found + " non ha il posto per le impostazioni"};
        }
        written = *page;
    }
    const std::string path = (std::filesystem::path(folder) / page_name).string();
    if (const std::error_code error = write_whole_file(path, *written)) {
        return {{}, "non riesco a scrivere " + path + ": " + reason_in_italian(error)};
    }
    return {path, {}};
}

}  // namespace pelixar

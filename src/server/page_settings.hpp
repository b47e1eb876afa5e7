// The settings a page starts with, written into the page itself: the content
// of <meta name="pelixar-settings" content="...">, in the syntax of an
// address's query (autore=CLASSE%204B&voce=1), which the page reads before the
// address's own query. Only that attribute's value changes, so no script or
// style of the page (nor the hashes its Content-Security-Policy holds them to)
// changes. The one-file page for a USB stick and the class server's index.html
// are both written so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelixar {

struct PageSettings {
    std::optional<std::string> author_text;  // UTF-8, as ?autore= takes it
    std::optional<int> exercise;             // ?esercizio=, the exercise to start at
    bool voice = false;
    bool scanning = false;
    std::optional<int> scan_step_ms;    // ?passo=, where not the page's own
    std::optional<double> voice_speed;  // ?velocita=, where not the page's own
};

// The text with every byte but letters, digits, -._~ and those of also_kept
// percent-encoded ("%20" for a blank).
std::string percent_encoded(std::string_view text, std::string_view also_kept = {});

// "autore=CLASSE%204B&voce=1": every byte but letters, digits and -._~
// percent-encoded, the keys in a fixed order.
std::string settings_query(const PageSettings& settings);

// The page with the settings meta's content set to query, HTML-escaped;
// nothing when the page has no such meta.
std::optional<std::string> page_with_settings(std::string_view page, std::string_view query);

}  // namespace pelixar

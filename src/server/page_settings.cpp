/*
 * Turns the chosen settings into a query string and writes it into a page's HTML. settings_query
 * joins the key=value pairs, with percent_encoded for the one free text among them.
 * page_with_settings then escapes that query for an attribute and puts it between the quotes of
 * the settings meta. Both return new strings and keep no state.
 */
#include "server/page_settings.hpp"

#include <array>
#include <charconv>

namespace pelixar {

namespace {

constexpr std::string_view settings_start = R"(<meta name="pelixar-settings" content=")";

bool is_unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string html_escaped(std::string_view text)
{
    // Each input character is looked at once, so the & of an added entity is never escaped again:
    // voce=1&passo=900 becomes voce=1&amp;passo=900.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::string percent_encoded(std::string_view text, std::string_view also_kept)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // A plain char may be negative, which would spoil the table index below; è, the bytes C3
        // A8, becomes %C3%A8.
        const auto byte = static_cast<unsigned char>(c);
        if (is_unreserved(byte) || also_kept.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string settings_query(const PageSettings& settings)
{
    std::string query;
    const auto add = [&query](std::string_view pair) {
        if (!query.empty()) {
            query += '&';
        }
        query += pair;
    };
    // Presence decides, not the value: an exercise of 0 or an empty text still writes its key.
    if (settings.author_text) {
        add("autore=" + percent_encoded(*settings.author_text));
    }
    if (settings.exercise) {
        add("esercizio=" + std::to_string(*settings.exercise));
    }
    if (settings.voice) {
        add("voce=1");
    }
    if (settings.scanning) {
        add("scansione=1");
    }
    if (settings.scan_step_ms) {
        add("passo=" + std::to_string(*settings.scan_step_ms));
    }
    if (settings.voice_speed) {
        // The shortest text that reads back as the same number, with a point.
        std::array<char, 32> text{};
        const auto written = std::to_chars(text.data(), text.data() + text.size(), *settings.voice_speed);
        add("velocita=" + std::string(text.data(), written.ptr));
    }
    return query;
}

std::optional<std::string> page_with_settings(std::string_view page, std::string_view query)
{
    const std::size_t start = page.find(settings_start);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t value = start + settings_start.size();
    // The first quote after the prefix ends the old value; the copy resumes at that quote, which
    // therefore stays in place.
    const std::size_t end = page.find('"', value);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(page.substr(0, value)).append(html_escaped(query)).append(page.substr(end));
}

}  // namespace pelixar

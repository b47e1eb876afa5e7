/*
 * Turns the text of a request's fields and target into decisions: whether to send gzip, whether
 * the browser's copy still holds, which type a file has and which names a path asks for. The list
 * fields share for_each_item, which splits at commas and trims blanks, while dates go through
 * parse_http_date. parse_target works in stages, from origin form through cutting and decoding to
 * the split into names, and the order of those stages matters. Results depend on the arguments,
 * and the current time is passed in by the caller.
 */
#include "server/http_rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "screen/cp437.hpp"
#include "server/page_settings.hpp"

namespace pelixar {

namespace {

std::string lower(std::string_view text)
{
    // The lambda takes unsigned char because std::tolower is undefined for a negative value, which
    // a byte above 0x7F can be as a plain char.
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Calls each(item) for every comma-separated item of the fields.
template <typename Each> void for_each_item(std::span<const std::string> fields, Each each)
{
    for (const std::string& field : fields) {
        std::string_view rest = field;
        while (true) {
            const std::size_t comma = rest.find(',');
            // Empty items are handed on too: "a,,b" gives "a", "" and "b", and an empty field
            // gives one empty item, so the callbacks must cope with them. Without a comma,
            // substr(0, npos) takes all that is left.
            each(trimmed(rest.substr(0, comma)));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
}

// qvalue = ( "0" [ "." 0*3DIGIT ] ) / ( "1" [ "." 0*3("0") ] ), read leniently
// as a decimal number from 0 to 1; nothing for anything else.
std::optional<double> quality(std::string_view parameters)
{
    while (!parameters.empty()) {
        const std::size_t semicolon = parameters.find(';');
        const std::string_view parameter = parameters.substr(0, semicolon);
        const std::size_t equals = parameter.find('=');
        // Parameters other than q are skipped, whatever their value, and the first q decides.
        if (lower(trimmed(parameter.substr(0, equals))) == "q") {
            if (equals == std::string_view::npos) {
                return std::nullopt;
            }
            const std::string_view value = trimmed(parameter.substr(equals + 1));
            double number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // from_chars stops at the first character it can't use, so the end is checked to
            // refuse "0.5x". The range is written as a negated test because from_chars also reads
            // "nan", which fails both comparisons and is refused here.
            if (error != std::errc{} || end != value.data() + value.size() || !(number >= 0 && number <= 1)) {
                return std::nullopt;
            }
            return number;
        }
        if (semicolon == std::string_view::npos) {
            break;
        }
        parameters.remove_prefix(semicolon + 1);
    }
    // A coding without a q parameter counts as fully wanted.
    return 1.0;
}

// A month's position plus one is its number, which parse_http_date relies on, so the order must
// stay.
constexpr std::array<std::string_view, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> day_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool is_hex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int hex_value(char c)
{
    // Only for characters that is_hex accepts. Digits come before letters in ASCII, so one
    // comparison tells them apart: "F" becomes "f", then 5 + 10 = 15.
    return c <= '9' ? c - '0' : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Whether the bytes are UTF-8 whose every character is printable: no C0 or
// C1 control, no DEL (decode_utf8 already refuses overlong forms, surrogates
// and anything past U+10FFFF).
bool printable_utf8(std::string_view text)
{
    while (!text.empty()) {
        const DecodedChar decoded = decode_utf8(text);
        if (decoded.malformed() || decoded.code_point < 0x20 ||
            (decoded.code_point >= 0x7F && decoded.code_point < 0xA0)) {
            return false;
        }
        text.remove_prefix(decoded.length);
    }
    return true;
}

}  // namespace

bool accepts_gzip(std::span<const std::string> accept_encoding)
{
    if (accept_encoding.empty()) {
        return false;
    }
    std::map<std::string, double> qualities;
    for_each_item(accept_encoding, [&qualities](std::string_view item) {
        const std::size_t semicolon = item.find(';');
        const std::string coding = lower(trimmed(item.substr(0, semicolon)));
        if (coding.empty()) {
            return;
        }
        const auto q = quality(semicolon == std::string_view::npos ? "" : item.substr(semicolon + 1));
        if (q) {
            // A coding named twice keeps its last readable q-value.
            qualities[coding] = *q;
        }
    });
    // The first name present decides, even with a value of 0: for "gzip;q=0, *" the answer for
    // gzip is 0, not the 1 of "*". A coding named nowhere counts as 0.
    const auto of = [&qualities](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (const auto found = qualities.find(name); found != qualities.end()) {
                return found->second;
            }
        }
        return 0.0;
    };
    const double gzip = of({"gzip", "x-gzip", "*"});
    // No coding at all is acceptable unless excluded; it is preferred only
    // where a q-value says so.
    const double identity = of({"identity", "*"});
    // "gzip" alone gives 1 against 0 and is taken; "gzip;q=0.5, identity;q=0.8" is not. The test
    // above 0 is needed because "gzip;q=0" would otherwise win as 0 against 0.
    return gzip > 0 && gzip >= identity;
}

bool has_token(std::span<const std::string> fields, std::string_view token)
{
    const std::string wanted = lower(token);
    bool found = false;
    for_each_item(fields, [&](std::string_view item) { found = found || lower(item) == wanted; });
    return found;
}

bool tag_matches(std::string_view if_none_match, std::string_view etag)
{
    bool found = false;
    // for_each_item wants a span of strings, so the view is copied into a local that serves as a
    // list of one and outlives the walk.
    const std::string field(if_none_match);
    for_each_item(std::span(&field, 1), [&](std::string_view tag) {
        // Only the field's tags lose their W/, so etag must be passed without it and with its
        // quotes, as the comparison is exact.
        if (tag.starts_with("W/")) {
            tag.remove_prefix(2);
        }
        if (tag == "*" || tag == etag) {
            found = true;
        }
    });
    return found;
}

std::string http_date(std::time_t seconds)
{
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 40> text{};
    // The text is 29 characters long, well within the 40. strftime returns its length without the
    // final zero, or 0 if it did not fit.
    const std::size_t length = std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return {text.data(), length};
}

std::optional<std::time_t> parse_http_date(std::string_view text)
{
    // Each form with the names of the C locale, whatever the process's.
    std::string words(trimmed(text));
    // Month names become numbers so that strptime has no names to read: "Tue, 05 Jan 2027 00:39:15
    // GMT" becomes "Tue, 05 01 2027 00:39:15 GMT".
    for (std::size_t i = 0; i < month_names.size(); ++i) {
        if (const auto at = words.find(month_names[i]); at != std::string::npos) {
            // Rebuilt rather than replaced in place, which GCC 12 takes for
            // an overlapping copy.
            std::string numbered(words, 0, at);
            numbered += std::to_string(i + 1);
            numbered.append(words, at + 3);
            words = std::move(numbered);
            break;
        }
    }
    for (const std::string_view day : day_names) {
        if (words.starts_with(day)) {
            // Erasing up to the first blank or comma removes "Sun" and "Sunday" alike and keeps
            // the separator, with which the forms below begin. A text with no separator becomes
            // empty and matches none of them.
            words.erase(0, words.find_first_of(" ,"));
            break;
        }
    }
    std::tm parts{};
    const char* const forms[] = {", %d %m %Y %H:%M:%S GMT", ", %d-%m-%y %H:%M:%S GMT", " %m %d %H:%M:%S %Y"};
    for (const char* form : forms) {
        // A form that fails midway may have filled some fields already, so each attempt starts
        // from zero.
        parts = {};
        const char* end = strptime(words.c_str(), form, &parts);
        // The whole text must be used up; a date with anything after it is refused. timegm then
        // reads the fields as UTC, where mktime would apply the local time zone.
        if (end != nullptr && *end == '\0') {
            return timegm(&parts);
        }
    }
    return std::nullopt;
}

bool not_modified(const Validators& validators, std::string_view etag, std::time_t modified, std::time_t now)
{
    if (!validators.if_none_match.empty()) {
        // Returns even when no tag matches, so a date sent along with a tag can't declare the copy
        // good.
        return std::any_of(validators.if_none_match.begin(), validators.if_none_match.end(),
                           [etag](const std::string& field) { return tag_matches(field, etag); });
    }
    for (const std::string& field : validators.if_modified_since) {
        if (const auto since = parse_http_date(field)) {
            // Equal times count as unchanged. A date that can't be read is passed over, but the
            // first readable one settles the answer.
            return *since <= now && modified <= *since;
        }
    }
    return false;
}

std::string_view content_type(std::string_view name)
{
    struct Type {
        std::string_view ending;
        std::string_view type;
    };
    static constexpr Type types[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".gz", "application/gzip"},
    };
    const std::size_t dot = name.rfind('.');
    // Only the last ending counts, so "app.js.gz" is gzip. A name whose only dot comes first, such
    // as ".html", has no ending and gets the general type.
    if (dot != std::string_view::npos && dot != 0) {
        const std::string ending = lower(name.substr(dot));
        for (const Type& type : types) {
            if (ending == type.ending) {
                return type.type;
            }
        }
    }
    return "application/octet-stream";
}

namespace {

// The target in origin form, /path?query#fragment: as it came, or from the
// absolute form, http://host:port/path?query, as a proxy sends it. Nothing for
// a target with a blank or a control character, or of another scheme.
std::optional<std::string> origin_form_of(std::string_view target)
{
    if (target.empty() || std::any_of(target.begin(), target.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E;
        })) {
        return std::nullopt;
    }
    if (target.front() == '/') {
        return std::string(target);
    }
    const std::size_t scheme_end = target.find("://");
    if (scheme_end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string scheme = lower(target.substr(0, scheme_end));
    const std::string_view rest = target.substr(scheme_end + 3);
    // The host ends at the first of these characters or, where find_first_of gives npos, at the
    // end of the text.
    const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
    if ((scheme != "http" && scheme != "https") || authority_end == 0) {
        return std::nullopt;
    }
    std::string origin_form(rest.substr(authority_end));
    if (!origin_form.starts_with('/')) {
        origin_form.insert(origin_form.begin(), '/');
    }
    return origin_form;
}

// The path with each %XX decoded; nothing where a % is not followed by two
// hexadecimal digits.
std::optional<std::string> percent_decoded(std::string_view path)
{
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded += path[i];
            continue;
        }
        // For "%4" i + 2 equals the size and the text is refused before path[i + 2] is read; "%41"
        // has its third byte and gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= path.size() || !is_hex(path[i + 1]) || !is_hex(path[i + 2])) {
            return std::nullopt;
        }
        decoded += static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2]));
        // The loop's own step makes the third. Decoded bytes are not looked at again, so "%2541"
        // gives "%41".
        i += 2;
    }
    return decoded;
}

// The names of a decoded path after its first slash, an empty last one where
// the path ends in a slash.
std::vector<std::string> path_names(std::string_view decoded)
{
    std::vector<std::string> names;
    // The text must not be empty, or substr(1) throws. "/a/b/" gives "a", "b" and "", and "/"
    // gives one empty name, so the result has at least one element.
    std::string_view rest = decoded.substr(1);
    while (true) {
        const std::size_t slash = rest.find('/');
        names.emplace_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) {
            return names;
        }
        rest.remove_prefix(slash + 1);
    }
}

}  // namespace

std::optional<ParsedTarget> parse_target(std::string_view target)
{
    const std::optional<std::string> origin_form = origin_form_of(target);
    if (!origin_form) {
        return std::nullopt;
    }
    ParsedTarget parsed;
    std::string_view path = *origin_form;
    // The fragment goes first, so that a "?" after the "#" does not start a query.
    path = path.substr(0, path.find('#'));
    if (const std::size_t question = path.find('?'); question != std::string_view::npos) {
        parsed.target.query = std::string(path.substr(question + 1));
        path = path.substr(0, question);
    }
    // Decoding comes after the cut at "?", so "%3F" stays part of a name, but before the split, so
    // "%2F" separates names and "%2E%2E" meets the test for a leading dot below as "..".
    const std::optional<std::string> decoded = percent_decoded(path);
    if (!decoded) {
        return std::nullopt;
    }
    parsed.target.path = *decoded;
    if (!printable_utf8(*decoded)) {
        parsed.unservable = true;
        return parsed;
    }
    // A final slash names a folder.
    std::vector<std::string> names = path_names(*decoded);
    // The empty name after a final slash is removed before the check for empty names. For "/" that
    // leaves no names and folder set, which is a valid result; "/a//" still holds an empty one and
    // is refused.
    parsed.target.folder = names.back().empty();
    if (parsed.target.folder) {
        names.pop_back();
    }
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& name) { return name.empty() || name.front() == '.'; })) {
        parsed.unservable = true;
        return parsed;
    }
    // Names are stored only after the checks, so an unservable result keeps its path and query but
    // has no names.
    parsed.target.names = std::move(names);
    return parsed;
}

std::string percent_encoded_path(std::string_view path)
{
    return percent_encoded(path, "/");
}

}  // namespace pelixar

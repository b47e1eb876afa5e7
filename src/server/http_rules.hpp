// The rules of HTTP the class server applies to a request's fields, each a
// pure function of text so that a table test holds it: which coding the
// browser takes, whether its copy is still good, what a file's type is, and
// which file a request's target names.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelixar {

// Whether the Accept-Encoding fields (all of them, in order) prefer gzip to no
// coding: gzip (or x-gzip, or *) with a q-value above 0 and not below the one
// of identity (or of *, where identity is not named). A q-value that is not a
// number from 0 to 1 leaves its coding out.
bool accepts_gzip(std::span<const std::string> accept_encoding);

// Whether the fields (all of them, in order), each a list of comma-separated
// tokens as Connection is, name the token, in any case.
bool has_token(std::span<const std::string> fields, std::string_view token);

// Whether an If-None-Match field names the tag: "*", or the tag itself with or
// without W/ (the comparison is weak).
bool tag_matches(std::string_view if_none_match, std::string_view etag);

// "Tue, 05 Jan 2027 00:39:15 GMT".
std::string http_date(std::time_t seconds);

// The seconds an HTTP date names (the IMF form, RFC 850's and asctime's);
// nothing for any other text.
std::optional<std::time_t> parse_http_date(std::string_view text);

// Whether the browser's copy of a file is still good: an If-None-Match that
// names the tag decides where there is one; otherwise the first
// If-Modified-Since that is a date, when it is not after `now` (a date in the
// future says nothing about the copy) and the file is not newer.
struct Validators {
    std::vector<std::string> if_none_match;
    std::vector<std::string> if_modified_since;
};
bool not_modified(const Validators& validators, std::string_view etag, std::time_t modified, std::time_t now);

// The Content-Type of a file by its name's ending, as the page's files need.
std::string_view content_type(std::string_view name);

// The file a request's target names: its path's names, percent-decoded
// (folder names and the file's name, nothing empty), whether it names a
// folder (a final slash), and the query after "?" as it came.
struct TargetPath {
    std::vector<std::string> names;
    bool folder = false;
    std::string query;
    std::string path;  // decoded, from the first slash
};
// A target that HTTP does not allow (not an absolute path or an http(s)
// address, a byte outside printable ASCII, a bad percent) is a 400: nothing.
// A path that names no file the server could serve (a name that is empty,
// hidden, holds a NUL, a control byte, or is not UTF-8) has `names` empty and
// `unservable` set, a 404.
struct ParsedTarget {
    TargetPath target;
    bool unservable = false;
};
std::optional<ParsedTarget> parse_target(std::string_view target);

// "%2F" for "/", every byte but letters, digits and -._~/ encoded: the
// Location of a folder's address with its slash.
std::string percent_encoded_path(std::string_view path);

}  // namespace pelixar

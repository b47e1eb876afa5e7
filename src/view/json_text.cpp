/*
 * Writes JSON strings byte by byte onto the caller's buffer.
 */
#include "view/json_text.hpp"

namespace pelixar {

void append_json_string(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        // No multibyte UTF-8 character contains either byte, so none is split.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

}  // namespace pelixar

// Writers of JSON text for what the page reads from the core: the key panel's
// description and layout, the input model's answers.
#pragma once

#include <string>
#include <string_view>

namespace pelixar {

// Appends text to out as a JSON string, its quotes and backslashes escaped
// (the names and labels written hold no control characters).
void append_json_string(std::string& out, std::string_view text);

}  // namespace pelixar

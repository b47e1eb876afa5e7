// Writing a whole output file so that it holds all its bytes or is left as it
// was. A new file, or a regular one, is written to a temporary file in the same
// folder, synced and closed, then renamed over the target: no reader ever sees
// a cut file, and on any failure the temporary file is removed. A target that
// exists and is something else (a symbolic link, a pipe, a device such as
// /dev/stdout or /dev/full) is written in place, never replaced. Every write,
// the sync and the close are checked.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace pelixar {

// Empty when the file was written; otherwise why not.
std::error_code write_whole_file(const std::string& path, std::string_view bytes);

// Writes every byte to fd, going on after a short write or an interruption.
std::error_code write_all(int fd, std::string_view bytes);

// A failure that the machine made (no space left, a file-size limit, an I/O
// error) rather than one of the path the user gave.
bool is_machine_fault(std::error_code error);

}  // namespace pelixar

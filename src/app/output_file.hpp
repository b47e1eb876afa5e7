// Writing a whole output file so that it holds all its bytes or is left as it
// was. A new file, or a regular one, is written to a temporary file in the same
// folder, synced and closed, then renamed over the target, and the folder is
// synced: no reader ever sees a cut file, and on any failure the temporary file
// is removed, even when the folder was renamed meanwhile. The new file keeps
// the mode of the one it replaces. A symbolic link is followed to the file it
// leads to, which is replaced in its own folder (the link stays a link). A
// target that is something else (a pipe, a device such as /dev/full, or an
// open descriptor such as /dev/stdout) is written in place, never replaced.
// Every write, each sync and the close are checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace pelixar {

// Empty when the file was written; otherwise why not.
std::error_code write_whole_file(const std::string& path, std::string_view bytes);

// The whole file's bytes; nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(const std::string& path);

// Writes every byte to fd, going on after a short write or an interruption.
std::error_code write_all(int fd, std::string_view bytes);

// Why a file could not be read or written, for a teacher: in Italian words
// where the failure is a common one, always followed by the system's own
// words in parentheses, "la cartella non c'è (No such file or directory)".
std::string reason_in_italian(std::error_code error);

// A failure that the machine made (no space left, a file-size limit, an I/O
// error) rather than one of the path the user gave.
bool is_machine_fault(std::error_code error);

}  // namespace pelixar

/*
 * Turns a script source into a ScriptInput whose failure text is empty on success. Bytes go from a
 * 64 KiB buffer straight into a ScriptReader, and the reader is finished only when reading itself
 * gave no failure. System errors, the size limit and parse errors end in the same failure field,
 * so a caller has one place to test.
 */
#include "app/script_input.hpp"

#include "app/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace pelixar {

namespace {

std::string reason(int error)
{
    return reason_in_italian({error, std::generic_category()});
}

// Reads fd to its end through reader, unless the script fails or grows past
// max_script_bytes first; returns the failure, empty when there is none.
std::string read_into(int fd, ScriptReader& reader)
{
    std::array<char, 1U << 16U> buffer{};
    std::size_t total = 0;
    while (true) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        // A signal can interrupt the read before any byte came; the same read is simply tried
        // again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return reason(errno);
        }
        if (got == 0) {
            return {};
        }
        total += static_cast<std::size_t>(got);
        // Tested before the piece is handed on: exactly 64 MiB passes, one byte more fails.
        if (total > max_script_bytes) {
            return "più lungo di " + std::to_string(max_script_bytes >> 20U) +
                   " MiB, il massimo per uno script";
        }
        // A refusal is no failure here: read_script gets its message from finish().
        if (!reader.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            return {};
        }
    }
}

}  // namespace

ScriptInput read_script(const std::optional<std::string>& path)
{
    ScriptInput input;
    input.name = path ? *path : "ingresso standard";
    int fd = STDIN_FILENO;
    if (path) {
        fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            input.failure = reason(errno);
            return input;
        }
    }
    ScriptReader reader;
    input.failure = read_into(fd, reader);
    // Standard input was not opened here, so it stays open.
    if (path) {
        close(fd);
    }
    if (!input.failure.empty()) {
        return input;
    }
    ParsedScript parsed = std::move(reader).finish();
    if (parsed.error) {
        input.failure = parsed.error->message;
    }
    input.keys = std::move(parsed.keys);
    return input;
}

}  // namespace pelixar

// The headless driver's script, read from a file or from standard input in
// pieces through a ScriptReader, so that only the key script is kept and
// reading stops at the first bad character or past the size a script may have.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "program/scripted_run.hpp"

namespace pelixar {

// No pupil types this much; it bounds what an endless input can take.
inline constexpr std::size_t max_script_bytes = std::size_t{64} << 20U;

struct ScriptInput {
    std::string name;     // the file's path, or "standard input"
    KeyScript keys;       // when read
    std::string failure;  // why not, when not: "Is a directory", "character 4 ..."
};

// Reads the file at path, or standard input when there is none.
ScriptInput read_script(const std::optional<std::string>& path);

}  // namespace pelixar

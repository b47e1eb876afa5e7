#!/usr/bin/env python3
"""Holds the includes of src/ to the floors of the program.

Each folder of src/ stands on a floor; a file includes headers of its own
folder and of the folders this table lets its folder include, never of a folder
above it. Bottom up: screen; lesson and view; board, voice and window;
exercises; program; web, answers and server; worksheets; app. Tests,
benchmarks, fuzzers, the soak, tools and packaging may include any floor.

Usage: check_floors.py [ROOT]   (ROOT defaults to the project's folder)
Prints each include against the table as FILE:LINE: FOLDER may not include
HEADER, and exits 1 when there is one.
"""

import pathlib
import re
import sys

# Which folders each folder may include, besides its own.
MAY_INCLUDE = {
    "screen": set(),
    "lesson": {"screen"},
    "view": {"screen", "lesson"},
    "board": {"screen", "lesson"},
    "voice": {"screen", "lesson"},
    "window": {"screen", "lesson", "view", "voice"},
    "exercises": {"screen", "lesson", "board"},
    "program": {"screen", "lesson", "board", "voice", "exercises"},
    "web": {"screen", "lesson", "view", "board", "voice", "exercises", "program"},
    "answers": {"screen", "lesson", "board", "voice", "exercises", "program"},
    "server": {"screen", "lesson"},
    "worksheets": {"screen", "lesson", "board", "exercises", "program", "answers"},
    "app": {"screen", "lesson", "view", "board", "voice", "window", "exercises", "program",
            "answers", "server", "worksheets"},
}

# Headers the build writes, which belong to the folder that includes them.
GENERATED = {"author_line.hpp": "lesson"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def problems(root):
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".cpp", ".hpp", ".in"} or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in MAY_INCLUDE:
            yield f"{path.relative_to(root)}: the folder {folder} has no floor in scripts/lib/check_floors.py"
            continue
        allowed = MAY_INCLUDE[folder] | {folder}
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            parts = header.split("/")
            target = GENERATED.get(header) if len(parts) == 1 else parts[0]
            if target is None or target not in allowed:
                yield f"{path.relative_to(root)}:{number}: {folder} may not include {header}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    found = list(problems(root))
    for problem in found:
        print(problem)
    if found:
        print("floors: an include runs against the floors (the table: scripts/lib/check_floors.py)")
        return 1
    print("floors: every include of src/ from its own floor or below")
    return 0


if __name__ == "__main__":
    sys.exit(main())

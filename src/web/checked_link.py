#!/usr/bin/env python3
"""Runs the page module's link, given as the arguments after --, and fails
it where emscripten would only warn or say nothing:

- a function named in -sEXCEPTION_CATCHING_ALLOWED that no object or library
  of the link defines: the name matches nothing, and the exceptions it would
  catch would end the program instead;
- a pattern of the Asyncify remove-list that matches no function of the
  linked module: the link-time optimisation inlines small functions into
  their callers, so a pattern can stop matching whenever the code changes,
  which is why this runs at every link.

A failed link leaves no module behind, so that the next build links again.

    checked_link.py --nm LLVM_NM -- EMCC ARGUMENTS...
"""

import os
import re
import shlex
import subprocess
import sys

ASYNCIFY_STALE = "Asyncify removelist contained a non-"


def expand(arguments, folder):
    """The link's arguments with CMake's response files (@FILE) read in."""
    expanded = []
    for argument in arguments:
        if argument.startswith("@"):
            with open(os.path.join(folder, argument[1:]), encoding="utf-8") as response:
                expanded += expand(shlex.split(response.read()), folder)
        else:
            expanded.append(argument)
    return expanded


def catching_names(arguments):
    names = []
    for argument in arguments:
        match = re.fullmatch(r"-sEXCEPTION_CATCHING_ALLOWED=\[(.*)\]", argument)
        if match:
            names += [name for name in match.group(1).split(",") if name]
    return names


def defined_symbols(nm, inputs):
    if not inputs:
        return set()
    listing = subprocess.run(
        [nm, "--defined-only", "--format=posix", *inputs], capture_output=True, text=True, check=True
    ).stdout
    return {fields[0] for fields in (line.split() for line in listing.splitlines()) if len(fields) >= 2}


def output_files(arguments):
    """The module the link writes (-o FILE) and its WebAssembly beside it."""
    if "-o" not in arguments:
        return []
    output = arguments[arguments.index("-o") + 1]
    return [output, os.path.splitext(output)[0] + ".wasm"]


def main(argv):
    if len(argv) < 4 or argv[0] != "--nm" or argv[2] != "--":
        sys.exit("uso / usage: checked_link.py --nm LLVM_NM -- EMCC ARGUMENTS...")
    nm, command = argv[1], argv[3:]
    arguments = expand(command, os.getcwd())
    inputs = [a for a in arguments if not a.startswith("-") and a.endswith((".o", ".a"))]
    defined = defined_symbols(nm, inputs)
    missing = [name for name in catching_names(arguments) if name not in defined]
    if missing:
        print(
            "error: -sEXCEPTION_CATCHING_ALLOWED names functions the link does not define: " + ", ".join(missing),
            file=sys.stderr,
        )
        return 1

    link = subprocess.run(command, capture_output=True, text=True, check=False)
    sys.stdout.write(link.stdout)
    sys.stderr.write(link.stderr)
    stale = [line for line in (link.stdout + link.stderr).splitlines() if ASYNCIFY_STALE in line]
    if link.returncode != 0 or stale:
        for output in output_files(arguments):
            if os.path.exists(output):
                os.remove(output)
        if stale:
            print(
                "error: the Asyncify remove-list names functions the module does not have; "
                "take them out of the list",
                file=sys.stderr,
            )
        return link.returncode or 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

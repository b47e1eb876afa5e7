#!/usr/bin/env python3
"""Fails the page's build where its scripts call a function of the lesson's
module that the module does not export, so that a renamed or removed export
stops the build instead of a key the pupil presses.

The scripts name every export they call literally, as core._pelixar_NAME(...)
or core.ccall("pelixar_NAME", ...): a name built at run time would be seen
here as a name the module lacks. The exports are read from the module's
JavaScript (Module["_NAME"] = ...), which emscripten writes for every
function the sources mark EMSCRIPTEN_KEEPALIVE.

    check_exports.py MODULE_JS STAMP SCRIPT...

STAMP is written when every name is found, for the build to know the check
has run on these files.
"""

import re
import sys


def exports_of(module_js):
    return set(re.findall(r'Module\["(_\w+)"\]\s*=', module_js))


def calls_in(script):
    """Each (line number, name) of an export the script calls."""
    calls = []
    for number, line in enumerate(script.splitlines(), start=1):
        calls += [(number, name) for name in re.findall(r"\b_pelixar_\w*", line)]
        calls += [(number, "_" + name) for name in re.findall(r'\bccall\(\s*"(\w+)"', line)]
    return calls


def main(argv):
    if len(argv) < 3:
        sys.exit("uso / usage: check_exports.py MODULE_JS STAMP SCRIPT...")
    module_path, stamp, scripts = argv[0], argv[1], argv[2:]
    with open(module_path, encoding="utf-8") as module:
        exported = exports_of(module.read())
    if not exported:
        sys.exit(f"error: {module_path} exports no function")
    missing = []
    for path in scripts:
        with open(path, encoding="utf-8") as script:
            missing += [
                f"{path}:{number}: error: {name} is not a function the module exports"
                for number, name in calls_in(script.read())
                if name not in exported
            ]
    if missing:
        print("\n".join(missing), file=sys.stderr)
        own = sorted(name for name in exported if name.startswith("_pelixar_"))
        print("(the module exports: " + ", ".join(own) + ")", file=sys.stderr)
        return 1
    with open(stamp, "w", encoding="utf-8") as out:
        out.write("\n".join(sorted(exported)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

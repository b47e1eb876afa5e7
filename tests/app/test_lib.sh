# What the tests of this folder share: the shell's settings and fail, which
# says what went wrong and counts it, so that a test goes on through all its
# cases and ends with exit status 1 when $failures is not 0. Sourced by the
# test scripts.
# shellcheck shell=bash
set -uo pipefail
export LC_ALL=C.UTF-8
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

#!/usr/bin/env bash
# With no display to open, pelixar says so in one line on standard error and
# exits 1, instead of running where no one can see it.
#
#   no_display_test.sh PELIXAR
set -uo pipefail

pelixar=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER \
    timeout 20 "$pelixar" </dev/null >"$work/out" 2>"$work/err" || status=$?

fail() {
    echo "FAIL: $*"
    echo "--- standard error:"
    cat "$work/err"
    exit 1
}

[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "standard error holds $(wc -l <"$work/err") lines, expected 1"
grep -q '^pelixar: cannot open a window: ..*' "$work/err" || fail "standard error does not say the window cannot open"
[ ! -s "$work/out" ] || fail "standard output is not empty"
echo "pass: $(cat "$work/err")"

#!/usr/bin/env bash
# With no display to open, pelixar says so in one line on standard error and
# exits 1, instead of running where no one can see it.
#
#   no_display_test.sh PELIXAR
set -uo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER \
    timeout 20 "$pelixar" </dev/null >"$work/pelixar.out" 2>"$work/pelixar.err" || status=$?

[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l <"$work/pelixar.err")" -eq 1 ] ||
    fail "standard error holds $(wc -l <"$work/pelixar.err") lines, expected 1"
grep -q '^pelixar: non riesco ad aprire la finestra: non trovo uno schermo su cui aprirla' "$work/pelixar.err" ||
    fail "standard error does not say the window cannot open"
[ ! -s "$work/pelixar.out" ] || fail "standard output is not empty"
echo "pass: $(cat "$work/pelixar.err")"

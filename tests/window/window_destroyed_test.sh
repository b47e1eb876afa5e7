#!/usr/bin/env bash
# A window destroyed by another program (xdotool windowclose, as a window
# manager's "kill" does) ends the tutor as closing it does, with exit status 0
# and nothing on standard error, at the title, at the menu and in the middle of
# a typed line. A display that goes away ends it with exit status 1 and one
# line on standard error.
#
#   window_destroyed_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"
start_window_test

# Each prompt: its name, then the keys that reach it, typed one line at a time.
prompts=(
    "title" ""
    "menu" "\n"
    "typed_line" "\n3"
)
for ((i = 0; i < ${#prompts[@]}; i += 2)); do
    name=${prompts[i]}
    keys=${prompts[i + 1]}
    start_pelixar
    [ -z "$keys" ] || { xdo key Return; [ "$keys" = "\n" ] || xdo type 3; }
    expect_screen "$name" "$keys" "$full_screen"
    xdo windowclose "$window"
    await_exit "the window destroyed at the $name"
    echo "pass: the window destroyed at the $name ends pelixar with exit status 0, silently"
done

start_at_title
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
await_end "its display went away"
[ "$ended_with" -eq 1 ] || fail "pelixar exited with status $ended_with after its display went away, expected 1"
lines=$(wc -l <"$work/pelixar.err")
[ "$lines" -eq 1 ] || fail "pelixar wrote $lines lines to standard error after its display went away, expected 1"
echo "pass: the display gone ends pelixar with exit status 1 and one line: $(cat "$work/pelixar.err")"

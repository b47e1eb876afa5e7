#!/usr/bin/env bash
# Closing the window ends the tutor with exit status 0 at any prompt: at the
# title, at the menu, in the middle of a typed line and at the demo question,
# both through the close button (the WM_DELETE_WINDOW message a window
# manager sends for it) and through SIGTERM, as logging out of the desktop sends it.
#
#   close_window_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE CLOSE_REQUEST
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"
close_request=$4

# Each prompt: its name, then the keys that reach it (printf %b, as
# pelixar-headless reads them) typed one by one.
prompts=(
    "title" ""
    "menu" "\n"
    "typed_line" "\n3è"
    "demo_question" "\n3\n"
)

# type_keys KEYS: types KEYS at the window, Enter for each line feed.
type_keys() {
    local keys=$1 line
    local -a lines
    mapfile -t lines < <(printf '%b\n' "$keys")
    local last=$((${#lines[@]} - 1))
    for ((line = 0; line <= last; ++line)); do
        [ -z "${lines[line]}" ] || xdo type "${lines[line]}"
        [ "$line" -eq "$last" ] || xdo key Return
    done
}

start_window_test

for ((i = 0; i < ${#prompts[@]}; i += 2)); do
    name=${prompts[i]}
    keys=${prompts[i + 1]}
    for how in close_button SIGTERM; do
        start_pelixar
        type_keys "$keys"
        expect_screen "$name" "$keys" "$full_screen"
        if [ "$how" = close_button ]; then
            timeout 10 "$close_request" "$window" || fail "$name: the close request was not sent"
        else
            kill -TERM "$pelixar_pid"
        fi
        await_exit "$how at the $name"
        echo "pass: $how at the $name ends pelixar with exit status 0"
    done
done

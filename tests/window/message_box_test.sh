#!/usr/bin/env bash
# Started with standard error going to a file, as from the desktop's menu
# where no terminal shows it, pelixar also shows in a message box why it
# cannot start, and exits once the box is dismissed: a refused author line
# (exit status 2), and a window it cannot open on a display that is there
# (a video driver SDL does not have; exit status 1).
#
#   message_box_test.sh PELIXAR
#
# SDL's X11 message box draws its text with a core X font (xfonts-base).
set -uo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test xwininfo

# expect_box STATUS LINE NAME=VALUE... -- ARGUMENT...: pelixar started with
# those variables and arguments shows a message box, exits with STATUS once it
# is dismissed, and writes LINE (a pattern) on standard error.
expect_box() {
    local status=$1 line=$2
    shift 2
    local variables=()
    while [ "$1" != -- ]; do
        variables+=("$1")
        shift
    done
    shift
    env "${variables[@]}" "$pelixar" "$@" </dev/null >"$work/pelixar.out" 2>"$work/pelixar.err" &
    pelixar_pid=$!
    await_message_box
    kill -0 "$pelixar_pid" 2>/dev/null || fail "pelixar ended before the box was dismissed"
    dismiss_message_box
    await_end "the box was dismissed"
    [ "$ended_with" -eq "$status" ] || fail "pelixar $*: exit status $ended_with after the box, expected $status"
    grep -q "$line" "$work/pelixar.err" || fail "pelixar $*: standard error does not say $line"
    echo "pass: pelixar $*: the box showed, and it exited $status: $(cat "$work/pelixar.err")"
}

expect_box 2 '^pelixar: nome della classe: il carattere 1, "€" (euro, U+20AC)' SDL_VIDEODRIVER=x11 -- --autore "€"
expect_box 1 '^pelixar: non riesco ad aprire la finestra: ' SDL_VIDEODRIVER=no_such_driver --

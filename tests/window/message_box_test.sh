#!/usr/bin/env bash
# Started with standard error going to a file, as from the desktop's menu
# where no terminal shows it, pelixar refusing its author line also shows the
# refusal in a message box, and exits 2 once the box is dismissed.
#
#   message_box_test.sh PELIXAR
#
# SDL's X11 message box draws its text with a core X font (xfonts-base).
set -uo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test xwininfo
env SDL_VIDEODRIVER=x11 "$pelixar" --autore "€" </dev/null >"$work/pelixar.out" 2>"$work/pelixar.err" &
pelixar_pid=$!

await_message_box
info=$(xwininfo -id "$box")
grep -q '"Pelixar"' <<<"$info" || fail "the message box is not titled Pelixar: $info"
kill -0 "$pelixar_pid" 2>/dev/null || fail "pelixar ended before the box was dismissed"
dismiss_message_box

deadline=$((SECONDS + 10))
until [ ! -e "/proc/$pelixar_pid" ] || [ "$(cut -d ' ' -f 3 "/proc/$pelixar_pid/stat" 2>/dev/null)" = Z ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "pelixar was still running 10 s after the box was dismissed"
    sleep 0.05
done
status=0
wait "$pelixar_pid" || status=$?
pelixar_pid=
[ "$status" -eq 2 ] || fail "exit status $status after the box, expected 2"
grep -q '^pelixar: nome dell.autore: il carattere 1, "€"' "$work/pelixar.err" ||
    fail "standard error does not hold the refusal"
echo "pass: the box showed, and pelixar exited 2: $(cat "$work/pelixar.err")"

#!/usr/bin/env bash
# The title screen is on the display within 200 ms of the tutor's start. The
# tutor, with PELIXAR_REPORT_FIRST_FRAME=1, says on standard error how long
# after its process started it handed its first picture to the X server; a
# screenshot then shows that the picture is the title screen. Three starts,
# each held to the bound.
#
#   first_frame_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

bound_ms=200

start_window_test

for start in 1 2 3; do
    start_pelixar PELIXAR_REPORT_FIRST_FRAME=1
    deadline=$((SECONDS + 10))
    until grep -q '^pelixar: first frame' "$work/pelixar.err"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "start $start: no first frame reported within 10 s"
        sleep 0.05
    done
    report=$(cat "$work/pelixar.err")
    [[ $report =~ ^pelixar:\ first\ frame\ ([0-9]+)\ ms\ after\ start$ ]] ||
        fail "start $start: the report reads '$report'"
    elapsed=${BASH_REMATCH[1]}
    expect_screen title "" "$full_screen"
    [ "$elapsed" -lt "$bound_ms" ] ||
        fail "start $start: the title screen came $elapsed ms after start, the bound is $bound_ms ms"
    echo "pass: start $start, the title screen came $elapsed ms after start"
    : >"$work/pelixar.err"
    kill -TERM "$pelixar_pid"
    await_exit SIGTERM
done

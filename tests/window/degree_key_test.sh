#!/usr/bin/env bash
# The degree sign typed as a key of the keyboard in the real window answers a
# right angle: "R" for its kind, then "90°" for its measure, 200 points in all,
# and the window shows what pelixar-headless draws for the same keys.
#
#   degree_key_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test
start_at_title

xdo key Return
xdo type "5"
xdo key Return
xdo type "n"
xdo key Return
xdo type "R"
xdo key Return
expect_screen measure_question "\n5\nn\nR\n" "$full_screen"
# "°" comes through the keyboard's text input, as an Italian keyboard types it.
xdo type --delay 100 "90°"
xdo key Return
expect_screen measure_answered "\n5\nn\nR\n90°\n" "$full_screen"
grep -qx "points=200" "$work/measure_answered.state" ||
    fail "the headless run of the same keys did not score 200: $(grep points= "$work/measure_answered.state")"
echo "pass: 90° typed in the window answers the right angle, 200 points"

kill -TERM "$pelixar_pid"
await_exit SIGTERM

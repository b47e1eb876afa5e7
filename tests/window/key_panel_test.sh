#!/usr/bin/env bash
# The window's key panel, clicked as an interactive whiteboard sends touches:
# a click shows the panel beside the picture, clicks on its keys answer a
# question (the angle's kind with Shift, its measure with the degree key), and
# the picture keeps its 4:3 rectangle the whole time, pixel for pixel what
# pelixar-headless draws for the same keys. Waiting with the panel shown costs
# next to no processor time. Escape hides the panel: the picture fills the
# screen again.
#
#   key_panel_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE PANEL_KEYS
#
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

panel_keys=$4
# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_panel_display "$panel_keys"
start_pelixar
expect_screen title "" "$full_screen"
[ $((picture_width * 3)) -le $((picture_height * 4 + 4)) ] && [ $((picture_width * 3 + 4)) -ge $((picture_height * 4)) ] ||
    fail "the picture $picture is not 4:3"
leftmost_key=$(awk '$1 != "picture" { print $2 }' "$work/keys" | sort -n | head -n 1)
[ $((picture_x + picture_width)) -le "$leftmost_key" ] || fail "the keys are not beside the picture $picture"

# key_centre NAME: prints the middle of the key of that name.
key_centre() {
    awk -v name="$1" '$1 == name { print $2 + int($4 / 2), $3 + int($5 / 2) }' "$work/keys"
}

click_keys() {
    local name x y
    for name in "$@"; do
        read -r x y < <(key_centre "$name")
        [ -n "$x" ] || fail "no key named $name"
        xdo mousemove "$x" "$y" click 1
    done
}

# The colour of the screenshot's pixel at the top left corner inside a key.
key_face() {
    awk -v name="$1" '$1 == name { print $2 + 1, $3 + 1 }' "$work/keys" | {
        read -r x y
        convert "$work/shot.ppm" -format "%[hex:p{$x,$y}]" info:
    }
}

# A click anywhere shows the panel; the picture moves aside, unchanged.
xdo mousemove $((screen_width / 2)) $((screen_height / 2)) click 1
expect_picture title_beside_panel ""
for name in q INVIO cancella maiuscole tastiera; do
    [ "$(key_face "$name")" = FFFFFF ] || fail "the key $name is not shown white: $(key_face "$name")"
done
echo "pass: the panel's keys are shown beside the picture"

# The keys answer the first angle of exercise 5: its kind "R" with Shift,
# then its measure "90°".
click_keys INVIO 5 INVIO n INVIO maiuscole r INVIO
expect_picture measure_question "\n5\nn\nR\n"
click_keys 9 0 ° INVIO
expect_picture measure_answered "\n5\nn\nR\n90°\n"
grep -qx "points=200" "$work/measure_answered.state" ||
    fail "the headless run of the same keys did not score 200: $(grep points= "$work/measure_answered.state")"
echo "pass: clicks on the panel's keys answered the right angle, 200 points"

# With the panel shown, waiting for a key still costs next to nothing.
ticks_before=$(process_ticks)
sleep 3
used=$(($(process_ticks) - ticks_before))
echo "pelixar ran $used ticks of 1/$(getconf CLK_TCK) s in 3 s waiting with the panel shown"
[ $((used * 100)) -lt $((3 * $(getconf CLK_TCK))) ] || fail "waiting with the panel shown used $used ticks in 3 s"

# Escape hides the panel: the whole screen shows the picture again.
xdo key Escape
expect_screen panel_hidden "\n5\nn\nR\n90°\n" "$full_screen"

kill -TERM "$pelixar_pid"
await_exit SIGTERM

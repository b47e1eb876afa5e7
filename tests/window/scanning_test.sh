#!/usr/bin/env bash
# The window's keyboard focus and one-switch scanning, under a virtual X
# display. Tab shows the hidden key panel and rings its keys one after the
# other, in the order they are seen; Enter types the ringed key and Escape
# takes the ring away. With --scansione the answers each line offers are
# ringed first, one cell each, then the panel's rows, then the keys of the
# row picked; from the title to an answer of exercise 5 ("r", then "90°")
# every line is typed by one press of the switch (Space) on its cell, and the
# picture is pixel for pixel what pelixar-headless draws for the same keys.
#
#   scanning_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE PANEL_KEYS
#
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

panel_keys=$4
# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

step_ms=1000
# A whiteboard's wide screen, where the panel stands beside the picture.
start_panel_display "$panel_keys" 1600 900 96

# The keys in the order they are seen: rows top to bottom, keys left to right.
awk '$1 != "picture" { print $3, $2, $1 }' "$work/keys" | sort -n -k1,1 -k2,2 | awk '{ print $3 }' >"$work/order"

# The keys file the rings are looked for in: the keyboard's arrangement, or
# scanning's.
keys_file=$work/keys

# ringed NAME: whether the last screenshot shows the ring on the key of that
# name: the pixel just inside its top left corner is black, not the key's white.
ringed() {
    local x y
    read -r x y < <(awk -v name="$1" '$1 == name { print $2 + 1, $3 + 1; exit }' "$keys_file")
    [ -n "$x" ] || fail "no key named $1"
    [ "$(convert "$work/shot.ppm" -format "%[hex:p{$x,$y}]" info:)" = 000000 ]
}

# A key in the same row as NAME, beside it.
row_neighbour() {
    awk -v name="$1" '$1 == name { y = $3 } { rows[$1] = $3; order[NR] = $1 }
        END { for (i = 1; i <= NR; i++) if (order[i] != name && order[i] != "picture" && rows[order[i]] == y) { print order[i]; exit } }' "$keys_file"
}

screenshot() {
    timeout 10 import -window root -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || fail "import took no screenshot"
}

# Tab: the panel shows, and the ring goes through the keys in seeing order.
start_pelixar
expect_screen title "" "$full_screen"
first=$(sed -n 1p "$work/order")
second=$(sed -n 2p "$work/order")
xdo key Tab
expect_picture title_with_panel ""
screenshot
ringed "$first" || fail "after Tab the first key, $first, has no ring"
! ringed "$second" || fail "after one Tab the second key, $second, has a ring too"
xdo key Tab
sleep 0.3
screenshot
{ ringed "$second" && ! ringed "$first"; } || fail "after two Tabs the ring is not on $second alone"
echo "pass: Tab shows the panel and rings $first, then $second"
xdo key Return
expect_picture second_key_typed "$second"
xdo key Escape
sleep 0.3
screenshot
! ringed "$second" || fail "Escape leaves the ring on $second"
echo "pass: Enter typed the ringed key $second, Escape took the ring away, the panel stays"
kill -TERM "$pelixar_pid"
await_exit SIGTERM

# Right after a press of the switch the ring's step has just begun (the press
# moves it); otherwise a ring already there may be about to move on.
step_just_begun=no

# await_ring NAME ROW: waits until the ring comes to the key NAME, with the
# rest of its row (ROW yes) or alone (ROW no), then presses the switch early
# in that step.
await_ring() {
    local name=$1 row=$2 neighbour deadline=$((SECONDS + 40)) was_on=yes
    [ "$step_just_begun" = yes ] && was_on=no
    neighbour=$(row_neighbour "$name")
    for (( ; ; )); do
        screenshot
        local on=no
        if ringed "$name"; then
            if ringed "$neighbour"; then
                [ "$row" = yes ] && on=yes
            else
                [ "$row" = no ] && on=yes
            fi
        fi
        # Pressed as the ring arrives, early in its step.
        if [ "$on" = yes ] && [ "$was_on" = no ]; then
            xdo key space
            # Presses closer than the switch's bounce count once.
            sleep 0.3
            step_just_begun=yes
            return 0
        fi
        was_on=$on
        step_just_begun=no
        [ "$SECONDS" -lt "$deadline" ] || fail "the ring never came to $name (row: $row)"
    done
}

# Scanning lays the keys out in an arrangement of its own.
"$panel_keys" --scanning "$screen_width" "$screen_height" "$dpi" >"$work/scanning_keys" || fail "panel_keys failed"
keys_file=$work/scanning_keys
read -r _ picture_x picture_y picture_width picture_height < <(grep '^picture ' "$keys_file")
picture="${picture_width}x${picture_height}+${picture_x}+${picture_y}"
pelixar_arguments=(--scansione --passo "$step_ms")
start_pelixar
expect_picture scanning_title ""
# Every line by one press on the cell of its answer: the title's Enter, the
# menu's 5 (its fifth cell), the demo question's n (its second), the angle's
# kind r and its measure 90° (the first cell of each).
await_ring prima no
expect_picture menu_by_switch "\n"
await_ring quinta no
expect_picture demo_by_switch "\n5\n"
await_ring seconda no
expect_picture kind_question "\n5\nn\n"
await_ring prima no
expect_picture measure_question "\n5\nn\nr\n"
await_ring prima no
expect_picture answered_by_switch "\n5\nn\nr\n90°\n"
grep -qx "points=200" "$work/answered_by_switch.state" ||
    fail "the headless run of the same keys did not score 200: $(grep points= "$work/answered_by_switch.state")"
echo "pass: from the title to the answer r, 90° in five presses of the switch, 200 points"
kill -TERM "$pelixar_pid"
await_exit SIGTERM

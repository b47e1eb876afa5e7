#!/usr/bin/env bash
# The window's keyboard focus and one-switch scanning, under a virtual X
# display. Tab shows the hidden key panel and rings its keys one after the
# other, in the order they are seen; Enter types the ringed key and Escape
# takes the ring away. With --scansione the panel's rows, then the keys of the
# row picked, are ringed in turn; an answer of exercise 5 ("r", then "90°") is
# typed by presses of the switch (Space) alone, and the picture is pixel for
# pixel what pelixar-headless draws for the same keys.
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

# ringed NAME: whether the last screenshot shows the ring on the key of that
# name: the pixel just inside its top left corner is black, not the key's white.
ringed() {
    local x y
    read -r x y < <(awk -v name="$1" '$1 == name { print $2 + 1, $3 + 1 }' "$work/keys")
    [ -n "$x" ] || fail "no key named $1"
    [ "$(convert "$work/shot.ppm" -format "%[hex:p{$x,$y}]" info:)" = 000000 ]
}

# A key in the same row as NAME, beside it.
row_neighbour() {
    awk -v name="$1" '$1 == name { y = $3 } { rows[$1] = $3; order[NR] = $1 }
        END { for (i = 1; i <= NR; i++) if (order[i] != name && order[i] != "picture" && rows[order[i]] == y) { print order[i]; exit } }' "$work/keys"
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

# switch_type NAME...: picks each key's row, then the key, by the switch.
switch_type() {
    local name
    for name in "$@"; do
        await_ring "$name" yes
        await_ring "$name" no
    done
}

pelixar_arguments=(--scansione --passo "$step_ms")
start_pelixar
expect_picture scanning_title ""
# The choices of the menu and of the demo question are typed on the keyboard,
# which types as usual while the switch scans.
switch_type INVIO
xdo type 5
step_just_begun=no
switch_type INVIO
xdo type n
step_just_begun=no
switch_type INVIO
expect_picture kind_question "\n5\nn\n"
switch_type r INVIO 9 0 gradi INVIO
expect_picture answered_by_switch "\n5\nn\nr\n90°\n"
grep -qx "points=200" "$work/answered_by_switch.state" ||
    fail "the headless run of the same keys did not score 200: $(grep points= "$work/answered_by_switch.state")"
echo "pass: the answer r, 90° typed by switch presses alone, 200 points"
kill -TERM "$pelixar_pid"
await_exit SIGTERM

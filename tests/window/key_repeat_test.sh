#!/usr/bin/env bash
# A key held down repeats at the keyboard's rate and the tutor keeps up: at the
# menu prompt 30 typed characters are all rubbed out by Backspace held for
# 2 s, and a character key held for 1 s types a row of that character. The
# screen must show the result within 3 s of the key's release.
#
#   key_repeat_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool, ImageMagick's import and xset (Debian: x11-xserver-utils).
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test xset
# Xvfb's own XTest keyboard does not repeat until repeat is switched on: after
# 200 ms, 30 times a second.
xset r rate 200 30 || fail "xset could not switch key repeat on"
start_pelixar

typed=abcdefghijabcdefghijabcdefghij
xdo key Return
xdo type --delay 20 "$typed"
expect_screen thirty_characters "\n$typed" "$full_screen"

# At 30 a second after 200 ms, 2 s gives some 55 Backspaces: enough for 30
# characters even on a busy machine, and more are ignored on an empty line.
xdo keydown BackSpace
sleep 2
xdo keyup BackSpace
expect_screen all_rubbed_out "\n" "$full_screen" 3

# A held character: some 25 of them at that rate. The exact count depends on
# timing, so any row of 10 to 45 passes.
xdo keydown x
sleep 1
xdo keyup x
deadline=$((SECONDS + 3))
for (( ; ; )); do
    if take_screenshot "$full_screen"; then
        for ((count = 10; count <= 45; ++count)); do
            headless_screen held_x "\n$(printf 'x%.0s' $(seq "$count"))"
            if shot_shows held_x; then
                echo "pass: holding x for 1 s typed $count of them"
                exit 0
            fi
        done
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "holding x for 1 s did not type between 10 and 45 of them"
    sleep 0.2
done

#!/usr/bin/env bash
# The tutor in a real X window: under a virtual X server it is typed at with
# xdotool, and screenshots of its window must show, pixel for pixel, what
# pelixar-headless draws for the same keys, in full screen and in a resized
# window. F11, Alt+Enter and resizing come between typed characters, each key
# typed before the window has settled, and no character may be lost. At the
# end it is ended with SIGTERM and exits 0.
#
#   real_window_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test
start_at_title

# At the menu prompt F11, a resize and Alt+Enter come between typed keys, each
# followed at once by the next key while the window is still changing size.
# Only keys of the keyboard's own layout are typed then: xdotool types "è" and
# "°" by remapping a spare key for a moment, and a program still busy with its
# window would read that key after the mapping is gone. They are typed once
# the screen shows that the keys before them were taken.
xdo key Return
xdo type "3"
xdo key F11
xdo type "4"
await_geometry "$windowed_size+*"
xdo windowsize "$window" 1000 600
xdo key BackSpace
await_geometry "1000x600+*"
expect_screen menu_prompt_resized "\n34\b" "1000x600+*"
xdo type "è"
xdo key alt+Return
xdo type "5"
await_geometry "$full_screen"
xdo key BackSpace
expect_screen menu_prompt "\n34\bè5\b" "$full_screen"
xdo type "°"
expect_screen menu_prompt_degree "\n34\bè5\b°" "$full_screen"

# F11 goes back to the size the window left full screen at; there the surface
# stands between bars of the background colour. The line is still being typed.
xdo key F11
xdo type "y"
await_geometry "1000x600+*"
xdo key BackSpace BackSpace
expect_screen menu_prompt_windowed "\n34\bè5\b°\by\b" "1000x600+*"

# Enter ends the line "3è", which the menu takes as choice 3; at the demo
# question Alt held over 2, 4, 8 on the keypad types code page 437 byte 248, "°".
xdo key Return
xdo type --delay 40 "s"
xdo keydown Alt_L key KP_2 KP_4 KP_8 keyup Alt_L
expect_screen demo_question "\n34\bè5\b°\by\b\ns°" "1000x600+*"

# Alt+Enter goes back to full screen and ends no line: the next key is typed on
# the same line.
xdo key alt+Return
xdo type "n"
await_geometry "$full_screen"
expect_screen demo_question_full_screen "\n34\bè5\b°\by\b\ns°n" "$full_screen"

# SIGTERM closes the window like its close button; the program exits 0.
kill -TERM "$pelixar_pid"
await_exit SIGTERM
echo "pass: SIGTERM ends pelixar with exit status 0"

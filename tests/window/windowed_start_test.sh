#!/usr/bin/env bash
# pelixar --finestra --autore TEXT: the tutor starts in a window of its
# windowed size, not full screen, and stays so; its title screen shows the
# author line given, as pelixar-headless --autore draws it; F11 then switches
# to full screen as ever. "-" ends it with status 0.
#
#   windowed_start_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test
pelixar_arguments=(--finestra --autore "SCUOLA DI CITTÀ")
start_pelixar
expect_screen title "" "$windowed_size+*"
# Full screen is never asked for: a second later the window is as it was.
sleep 1
await_geometry "$windowed_size+*"
xdo key F11
await_geometry "$full_screen"
expect_screen title_full_screen "" "$full_screen"
xdo key Return
expect_screen menu "\n" "$full_screen"
xdo type "-"
xdo key Return
await_exit "typing - at the menu"

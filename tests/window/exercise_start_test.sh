#!/usr/bin/env bash
# pelixar --esercizio 4: the window's first picture is the demo question of
# exercise 4, as pelixar-headless draws it after Enter at the title and 4 and
# Enter at the menu; "*" then leads to the menu and "-" ends it as ever.
#
#   exercise_start_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_window_test
pelixar_arguments=(--finestra --esercizio 4)
start_pelixar
expect_screen demo_question_of_exercise_4 "\n4\n" "$windowed_size+*"
xdo type "*"
xdo key Return
expect_screen menu_after_star "\n4\n*\n" "$windowed_size+*"
xdo type "-"
xdo key Return
await_exit "typing - at the menu"

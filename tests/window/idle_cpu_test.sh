#!/usr/bin/env bash
# While the tutor waits for a key it uses next to no processor time, although
# its cursor blinks: over 10 s at the title screen the time the kernel counts
# for the process (user and system, from /proc/PID/stat) stays under 1% of one
# core. Screenshots then show the cursor both lit and unlit, with the rest of
# the window unchanged.
#
#   idle_cpu_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

# Prints microseconds of the clock.
now_us() {
    local now=${EPOCHREALTIME/[.,]/}
    echo "$now"
}

start_window_test getconf
start_at_title

ticks_per_second=$(getconf CLK_TCK)
ticks_before=$(process_ticks)
start_us=$(now_us)
sleep 10
ticks_after=$(process_ticks)
elapsed_us=$(($(now_us) - start_us))
used=$((ticks_after - ticks_before))
per_mille=$((used * 1000000000 / ticks_per_second / elapsed_us))
echo "pelixar ran $used ticks of 1/$ticks_per_second s in $((elapsed_us / 1000)) ms waiting at the title:" \
    "$((per_mille / 10)).$((per_mille % 10))% of a core"
# used / ticks_per_second seconds against 1% of the elapsed seconds.
[ $((used * 100 * 1000000)) -lt $((ticks_per_second * elapsed_us)) ] ||
    fail "waiting for a key used $((per_mille / 10)).$((per_mille % 10))% of a core, the bound is 1%"

# The cursor blinks every 530 ms: within 3 s both phases must be seen.
headless_screen title ""
seen_lit=
seen_unlit=
deadline=$((SECONDS + 3))
until [ -n "$seen_lit" ] && [ -n "$seen_unlit" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
        fail "in 3 s the cursor was not seen both lit (${seen_lit:-no}) and unlit (${seen_unlit:-no}):" \
            "$(cat "$work/compare.out")"
    if shows_screen title "$full_screen" lit; then
        seen_lit=yes
    elif shows_screen title "$full_screen" unlit; then
        seen_unlit=yes
    fi
done
echo "pass: the cursor blinks, lit and unlit, over the unchanged title screen"

#!/usr/bin/env bash
# With the voice asked for (--voce) and no audio device, the tutor tells the
# teacher so in its own window: a notice in Italian drawn over the picture,
# large enough to read from a desk, while the lesson's own pixels stay as they
# are (the same surface as pelixar-headless draws, around the notice and once
# it has gone). A key hides it and goes on to the lesson; so does waiting.
# It never holds the window: SIGTERM and the close button end the tutor at
# once, with the notice shown, and no other window of it is left behind.
#
#   no_audio_notice_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE CLOSE_REQUEST
#
# Needs Xvfb, xdotool, ImageMagick's import and xwininfo.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"
close_request=$4

# expect_notice NAME KEYS: the window shows, within 15 s, the surface of KEYS
# with the notice over it (screen_compare's notice).
expect_notice() {
    local name=$1 keys=$2 deadline=$((SECONDS + 15))
    headless_screen "$name" "$keys"
    until take_screenshot "$full_screen" && shot_shows "$name" notice; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$name: no notice over the picture: $(cat "$work/compare.out")"
        sleep 0.2
    done
    echo "pass: $name: $(cat "$work/compare.out")"
}

# only_the_window: the tutor has no X window but its own (and the ones SDL
# keeps inside it or unmapped, which nobody sees).
only_the_window() {
    local what=$1 others
    others=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Pelixar".*/\1/p' |
        while read -r id; do [ $((id)) -eq $((window)) ] || echo "$id"; done)
    [ -z "$others" ] || fail "$what: another window of the tutor is there: $others"
}

# no_window_left: once the tutor has ended, no window of it is left.
no_window_left() {
    local what=$1
    ! xwininfo -root -tree | grep -q '"Pelixar"' || fail "$what: a window of the tutor is left: $(xwininfo -root -tree | grep '"Pelixar"')"
}

start_window_test xwininfo

# The notice over the title; the standard error line says the library's own reason.
pelixar_arguments=(--voce)
start_pelixar SDL_AUDIODRIVER=no_such_driver
expect_notice title_with_notice ""
only_the_window "with the notice"
grep -q '^pelixar: nessun dispositivo audio (.*), la voce resta muta$' "$work/pelixar.err" ||
    fail "standard error does not say why the voice is silent: $(cat "$work/pelixar.err")"
# A key hides it, and goes to the lesson: the menu, with no notice over it.
xdo key Return
expect_screen menu_after_notice "\n" "$full_screen"
# F2 twice switches the voice off and on again: no other notice.
xdo key F2
xdo key F2
sleep 1
headless_screen menu_after_notice "\n"
if ! take_screenshot "$full_screen" || ! shot_shows menu_after_notice; then
    fail "the voice switched on again showed something more: $(cat "$work/compare.out")"
fi
echo "pass: switched on again, the voice shows no other notice"
[ "$(wc -l <"$work/pelixar.err")" -eq 1 ] || fail "without audio, standard error holds: $(cat "$work/pelixar.err")"
kill -TERM "$pelixar_pid"
await_end "SIGTERM at the menu"
[ "$ended_with" -eq 0 ] || fail "exit status $ended_with after SIGTERM"

# With the notice shown, SIGTERM and the close button end the tutor at once.
for how in SIGTERM close_button; do
    start_pelixar SDL_AUDIODRIVER=no_such_driver
    expect_notice "title_with_notice" ""
    started=$(date +%s%N)
    if [ "$how" = close_button ]; then
        timeout 10 "$close_request" "$window" || fail "the close request was not sent"
    else
        kill -TERM "$pelixar_pid"
    fi
    await_end "$how with the notice shown"
    ms=$((($(date +%s%N) - started) / 1000000))
    [ "$ended_with" -eq 0 ] || fail "exit status $ended_with after $how with the notice shown"
    [ "$ms" -lt 2000 ] || fail "$how with the notice shown took $ms ms to end the tutor"
    no_window_left "after $how"
    echo "pass: $how with the notice shown ends the tutor in $ms ms, no window left"
done

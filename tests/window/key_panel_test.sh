#!/usr/bin/env bash
# The window's key panel on a screen of the size and density given, clicked as
# an interactive whiteboard sends touches:
# - a click shows the panel beside or below the picture, which keeps its 4:3
#   rectangle and at least half the width it has alone, pixel for pixel what
#   pelixar-headless draws for the same keys;
# - measured on a screenshot, every key is at least 10 mm at the screen's
#   density and 40 pixels across and down, of the size the layout gives it;
#   each single character is drawn at twice the font's size or more (a cell
#   of 16 pixels or more), each word as large as its key holds;
# - the voice's key shows in its label whether the voice is on: its square
#   filled, then empty again;
# - clicks on its keys answer a question (the angle's kind with Shift, its
#   measure with the degree key), and waiting with the panel shown costs next
#   to no processor time;
# - Escape hides the panel: the picture fills the screen again.
#
#   key_panel_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE PANEL_KEYS WIDTH HEIGHT DPI
#
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

panel_keys=$4
# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

start_panel_display "$panel_keys" "$5" "$6" "$7"
# The voice plays to SDL's audio device that plays nothing, as no sound card is there.
start_pelixar SDL_AUDIODRIVER=dummy
expect_screen title "" "$full_screen"
{ [ $((picture_width * 3)) -le $((picture_height * 4 + 4)) ] && [ $((picture_width * 3 + 4)) -ge $((picture_height * 4)) ]; } ||
    fail "the picture $picture is not 4:3"
alone_width=$((screen_height * 4 / 3 < screen_width ? screen_height * 4 / 3 : screen_width))
[ $((picture_width * 2)) -ge "$alone_width" ] || fail "the picture $picture is under half the width it has alone"
awk -v px="$picture_x" -v py="$picture_y" -v pw="$picture_width" -v ph="$picture_height" '
    $1 != "picture" && $2 < px + pw && px < $2 + $4 && $3 < py + ph && py < $3 + $5 { print $1; bad = 1 }
    END { exit bad }' "$work/keys" >"$work/over" || fail "keys over the picture $picture: $(cat "$work/over")"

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

# measure_keys: measures every key on a new screenshot into $work/measured.
measure_keys() {
    take_screenshot "$full_screen" || fail "$(cat "$work/compare.out")"
    "$panel_keys" "$screen_width" "$screen_height" "$dpi" "$work/shot.ppm" >"$work/measured" ||
        fail "panel_keys could not measure the screenshot"
}

# label_pixels NAME: how many pixels of the key's label the last measure found.
label_pixels() {
    awk -v name="$1" '$1 == name { print $12 }' "$work/measured"
}

# A click anywhere shows the panel; the picture moves aside, unchanged.
xdo mousemove $((screen_width / 2)) $((screen_height / 2)) click 1
expect_picture title_beside_panel ""
for name in q INVIO cancella maiuscole tastiera voce; do
    [ "$(key_face "$name")" = FFFFFF ] || fail "the key $name is not shown white: $(key_face "$name")"
done
echo "pass: the panel's keys are shown beside or below the picture"

# Every key as the screenshot shows it: its face, and its label's height in
# rows of the font, which give the factor the font was drawn at.
measure_keys
least_key=$(awk -v dpi="$dpi" 'BEGIN { k = 10 * dpi / 25.4; k = (k == int(k)) ? k : int(k) + 1; print (k > 40 ? k : 40) }')
awk -v least="$least_key" '
    $1 == "picture" { next }
    {
        name = $1; width = $4; height = $5; face_width = $6; face_height = $7; characters = $8
        label_width = $9; label_height = $10; rows = $11
        if (face_width != width || face_height != height)
            { print name ": a face of " face_width "x" face_height ", laid out " width "x" height; bad = 1 }
        if (face_width < least || face_height < least)
            { print name ": " face_width "x" face_height " pixels, under " least; bad = 1 }
        if (rows < 1 || label_height % rows != 0)
            { print name ": a label " label_height " pixels high over " rows " rows of the font"; bad = 1; next }
        scale = label_height / rows
        if (label_width > face_width)
            { print name ": a label " label_width " pixels wide on a face of " face_width; bad = 1 }
        if (characters == 1 && 8 * scale < 16)
            { print name ": a single character in a cell of " 8 * scale " pixels"; bad = 1 }
        if (characters > 1 && 8 * (scale + 1) * characters <= face_width && 16 * (scale + 1) <= face_height)
            { print name ": drawn at " scale "x where " scale + 1 "x fits"; bad = 1 }
        if (characters == 1 && (least_single == "" || scale < least_single)) least_single = scale
        if (characters > 1 && (least_word == "" || scale < least_word)) least_word = scale
        if (smallest == "" || face_width < smallest) smallest = face_width
        if (lowest == "" || face_height < lowest) lowest = face_height
        keys++
    }
    END {
        if (!bad) printf "pass: %d keys measured, at least %dx%d pixels; single characters at %dx or more (cells of %d pixels), words at %dx or more\n", keys, smallest, lowest, least_single, 8 * least_single, least_word
        exit bad
    }' "$work/measured" || fail "the keys as the screenshot shows them"

# await_voice_label OPERATOR NUMBER WHAT: measures the keys until the number of
# the voice key's label pixels compares so (-gt, -eq) with NUMBER, for 10 s.
await_voice_label() {
    local deadline=$((SECONDS + 10))
    until measure_keys && test "$(label_pixels voce)" "$1" "$2"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$3: the voice's key shows $(label_pixels voce) label pixels"
        sleep 0.2
    done
}

# The voice's key: its square filled while the voice is on, empty again off.
voice_off=$(label_pixels voce)
click_keys voce
await_voice_label -gt "$voice_off" "switched on (off it showed $voice_off)"
voice_on=$(label_pixels voce)
click_keys voce
await_voice_label -eq "$voice_off" "switched off again (at first it showed $voice_off)"
echo "pass: the voice's key shows its state in its label: $voice_off label pixels off, $voice_on on"

# The keys answer the first angle of exercise 5: its kind "R" with Shift,
# then its measure "90°".
click_keys INVIO 5 INVIO n INVIO maiuscole r INVIO
expect_picture measure_question "\n5\nn\nR\n"
click_keys 9 0 gradi INVIO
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

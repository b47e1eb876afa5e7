#!/usr/bin/env bash
# The tutor in a real X window: under a virtual X server it is typed at with
# xdotool, and screenshots of its window must show, pixel for pixel, what
# pelixar-headless draws for the same keys, in full screen and in a resized
# window, before it is ended with SIGTERM and exits 0.
#
#   real_window_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool and ImageMagick's import. No window manager runs: the
# window sizes itself for full screen, and xdotool resizes it as a pupil would.
set -euo pipefail

pelixar=$1
headless=$2
compare=$3

screen_width=1280
screen_height=960
full_screen="${screen_width}x${screen_height}+0+0"
# The windowed size the window picks on this screen: three times 320 x 240.
windowed_size=960x720
# The title screen sets background colour 1, and none of the keys below
# reaches a screen that changes it.
background=1

for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed"
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
pelixar_pid=
cleanup() {
    if [ -n "$pelixar_pid" ]; then
        kill -KILL "$pelixar_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in pelixar.err xvfb.log; do
        if [ -s "$work/$log" ]; then
            echo "--- $log:"
            cat "$work/$log"
        fi
    done
    exit 1
}

start_display() {
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 10))
    until [ -s "$work/display" ]; do
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb stopped at start"
        [ "$SECONDS" -lt "$deadline" ] || fail "Xvfb did not start within 10 s"
        sleep 0.1
    done
    local number
    number=$(head -n 1 "$work/display")
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY WAYLAND_SOCKET
}

xdo() {
    timeout 10 xdotool "$@" || fail "xdotool $* failed"
}

# Prints the window's geometry as WIDTHxHEIGHT+X+Y.
window_geometry() {
    local key value x='?' y='?' width='?' height='?'
    while IFS='=' read -r key value; do
        case $key in
        X) x=$value ;;
        Y) y=$value ;;
        WIDTH) width=$value ;;
        HEIGHT) height=$value ;;
        esac
    done < <(timeout 5 xdotool getwindowgeometry --shell "$window" 2>/dev/null)
    echo "${width}x${height}+${x}+${y}"
}

# Waits until the window's geometry matches the pattern.
await_geometry() {
    local pattern=$1 deadline=$((SECONDS + 10)) geometry
    for (( ; ; )); do
        geometry=$(window_geometry)
        # shellcheck disable=SC2053
        [[ $geometry == $pattern ]] && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the window stays at $geometry, expected $pattern"
        sleep 0.1
    done
}

# expect_screen NAME KEYS GEOMETRY: KEYS are all the keys typed since the start
# as pelixar-headless reads them (printf %b: \n is Enter, \b Backspace). Takes
# screenshots until the window, at a geometry matching GEOMETRY, shows what
# pelixar-headless draws for KEYS, or 15 s pass. The cursor's cell is left
# out: the window draws its blinking cursor there.
expect_screen() {
    local name=$1 keys=$2 pattern=$3
    printf '%b' "$keys" >"$work/$name.keys"
    "$headless" --keys "$work/$name.keys" --raw "$work/$name.raw" --state >"$work/$name.state" ||
        fail "$name: pelixar-headless failed"
    local cursor row column
    cursor=$(sed -n 's/^cursor=//p' "$work/$name.state")
    row=${cursor%,*}
    column=${cursor#*,}
    local deadline=$((SECONDS + 15)) geometry size position
    for (( ; ; )); do
        geometry=$(window_geometry)
        size=${geometry%%+*}
        position=${geometry#*+}
        # shellcheck disable=SC2053
        if [[ $geometry != $pattern ]]; then
            echo "the window is at $geometry, expected $pattern" >"$work/compare.out"
        elif ! timeout 10 import -window root -depth 8 "ppm:$work/shot.ppm" 2>"$work/import.err"; then
            echo "import took no screenshot: $(cat "$work/import.err")" >"$work/compare.out"
        elif "$compare" "$work/shot.ppm" "$work/$name.raw" "$background" "${position%+*}" "${position#*+}" \
            "${size%x*}" "${size#*x}" "$row" "$column" >"$work/compare.out" 2>&1; then
            echo "pass: $name, window $geometry: $(cat "$work/compare.out")"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "$name: after 15 s the window still differs: $(cat "$work/compare.out")"
        sleep 0.2
    done
}

start_display

SDL_VIDEODRIVER=x11 "$pelixar" </dev/null >"$work/pelixar.out" 2>"$work/pelixar.err" &
pelixar_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pelixar_pid" | head -n 1) ||
    fail "the window did not appear within 10 s"
[ -n "$window" ] || fail "the window did not appear"
# With no window manager, windowfocus (not windowactivate) gives it the keys.
xdo windowfocus --sync "$window"

expect_screen title "" "$full_screen"

# At the menu prompt "3è°" is typed and the "°" rubbed out again; the screen is
# compared while the line is still being typed.
xdo key Return
xdo type --delay 100 "3è°"
xdo key BackSpace
expect_screen menu_prompt "\n3è°\b" "$full_screen"

# F11 leaves full screen; then the window is resized to a wider shape, so the
# surface stands between bars of the background colour.
xdo key F11
await_geometry "$windowed_size+*"
xdo windowsize "$window" 1000 600
await_geometry "1000x600+*"
# Enter ends the line "3è", which the menu takes as choice 3; at the demo
# question Alt held over 2, 4, 8 on the keypad types code page 437 byte 248, "°".
xdo key Return
xdo type --delay 40 "s"
xdo keydown Alt_L key KP_2 KP_4 KP_8 keyup Alt_L
expect_screen demo_question "\n3è°\b\ns°" "1000x600+*"

# Alt+Enter goes back to full screen and ends no line: the next key is typed on
# the same line.
xdo key alt+Return
await_geometry "$full_screen"
xdo type --delay 40 "n"
expect_screen demo_question_full_screen "\n3è°\b\ns°n" "$full_screen"

# SIGTERM closes the window like its close button; the program exits 0.
kill -TERM "$pelixar_pid"
deadline=$((SECONDS + 10))
# An ended child is gone, or a zombie (state Z) until bash reaps it.
until [ ! -e "/proc/$pelixar_pid" ] || [ "$(cut -d ' ' -f 3 "/proc/$pelixar_pid/stat" 2>/dev/null)" = Z ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "pelixar was still running 10 s after SIGTERM"
    sleep 0.1
done
status=0
wait "$pelixar_pid" || status=$?
pelixar_pid=
[ "$status" -eq 0 ] || fail "pelixar exited with status $status after SIGTERM, expected 0"
echo "pass: SIGTERM ends pelixar with exit status 0"

# What the real-window tests share: a virtual X server of their own, the tutor
# started in it, xdotool at its keys, and screenshots compared with what
# pelixar-headless draws for the same keys. Sourced by the test scripts.
#
# No window manager runs: the window sizes itself for full screen, and xdotool
# resizes it as a pupil would. The screens the tests reach keep the title
# screen's background colour 1.
#
# A script is called with the programs' paths first, PELIXAR PELIXAR_HEADLESS
# SCREEN_COMPARE (the last two where it needs them), sources this file, which
# takes them from its arguments, and then calls start_window_test.
# shellcheck shell=bash
# The variables set here are read by the scripts that source this file.
# shellcheck disable=SC2034

pelixar=${1:?the path of pelixar comes first}
headless=${2:-}
compare=${3:-}

screen_width=1280
screen_height=960
full_screen="${screen_width}x${screen_height}+0+0"
# The windowed size the window picks on this screen: three times 320 x 240.
windowed_size=960x720
background=1

work=$(mktemp -d)
# The options the tutor, and pelixar-headless for the screens it is compared
# with, are started with.
pelixar_arguments=()
xvfb_pid=
pelixar_pid=
window=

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

# require_tools TOOL...: fails unless every tool is installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
}

# start_display [XVFB_OPTION...]: starts Xvfb on a free display number, with
# those options (such as -dpi 100), and points DISPLAY at it.
start_display() {
    Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset "$@" \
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
    # The virtual keyboard has no key for "è" or "°". Without one, xdotool
    # types them by remapping a key for each press, and a program that reads
    # the press before it has seen the new mapping gets another character or
    # none; two keys of their own, in place before the tutor starts, type them
    # as an Italian keyboard does.
    xmodmap -e "keycode 93 = egrave" -e "keycode 97 = degree" ||
        fail "xmodmap could not give the virtual keyboard its è and ° keys"
}

xdo() {
    timeout 10 xdotool "$@" || fail "xdotool $* failed"
}

# start_window_test [TOOL...]: fails unless Xvfb, xdotool, import and each
# TOOL are installed, then starts the virtual display.
start_window_test() {
    require_tools Xvfb xdotool import xmodmap "$@"
    start_display
}

# start_pelixar [NAME=VALUE...]: starts the tutor with those variables set
# (and the arguments in the array pelixar_arguments, none unless set), waits
# for its window and gives it the keyboard.
start_pelixar() {
    env SDL_VIDEODRIVER=x11 "$@" "$pelixar" "${pelixar_arguments[@]}" </dev/null >"$work/pelixar.out" \
        2>"$work/pelixar.err" &
    pelixar_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pelixar_pid" | head -n 1) ||
        fail "the window did not appear within 10 s"
    [ -n "$window" ] || fail "the window did not appear"
    # With no window manager, windowfocus (not windowactivate) gives it the keys.
    xdo windowfocus --sync "$window"
}

# start_at_title [NAME=VALUE...]: start_pelixar, then waits until the window
# shows the title screen.
start_at_title() {
    start_pelixar "$@"
    expect_screen title "" "$full_screen"
}

# await_end WHAT: waits up to 10 s for the tutor to end, and sets
# ended_with to its exit status.
await_end() {
    local what=$1 deadline=$((SECONDS + 10))
    # An ended child is gone, or a zombie (state Z) until bash reaps it.
    until [ ! -e "/proc/$pelixar_pid" ] || [ "$(cut -d ' ' -f 3 "/proc/$pelixar_pid/stat" 2>/dev/null)" = Z ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "pelixar was still running 10 s after $what"
        sleep 0.05
    done
    ended_with=0
    wait "$pelixar_pid" || ended_with=$?
    pelixar_pid=
}

# await_exit WHAT: await_end, and the tutor must have ended with exit status 0
# and nothing on standard error.
await_exit() {
    local what=$1
    await_end "$what"
    [ "$ended_with" -eq 0 ] || fail "pelixar exited with status $ended_with after $what, expected 0"
    [ ! -s "$work/pelixar.err" ] || fail "pelixar wrote to standard error after $what"
}

# Prints the clock ticks the process has run, in user and system mode.
process_ticks() {
    local stat
    stat=$(cat "/proc/$pelixar_pid/stat") || fail "pelixar is no longer running"
    # Fields 14 and 15, counted after the command name in parentheses.
    local -a fields
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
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
        # The pattern is a glob, matched unquoted on purpose.
        # shellcheck disable=SC2053
        [[ $geometry == $pattern ]] && return 0
        [ "$SECONDS" -lt "$deadline" ] || fail "the window stays at $geometry, expected $pattern"
        sleep 0.1
    done
}

# headless_screen NAME KEYS: runs pelixar-headless on KEYS, all the keys typed
# since the start as it reads them (printf %b: \n is Enter, \b Backspace),
# with the tutor's --autore, into $work/NAME.raw, and sets cursor_row and
# cursor_column to its cursor.
headless_screen() {
    local name=$1 keys=$2 cursor
    printf '%b' "$keys" >"$work/$name.keys"
    local author=()
    local i
    for ((i = 0; i < ${#pelixar_arguments[@]}; i++)); do
        case ${pelixar_arguments[i]} in
        --autore | --author) author=(--autore "${pelixar_arguments[i + 1]}") ;;
        esac
    done
    "$headless" "${author[@]}" --keys "$work/$name.keys" --raw "$work/$name.raw" --state >"$work/$name.state" ||
        fail "$name: pelixar-headless failed"
    cursor=$(sed -n 's/^cursor=//p' "$work/$name.state")
    cursor_row=${cursor%,*}
    cursor_column=${cursor#*,}
}

# take_screenshot PATTERN: takes a screenshot of the screen into $work/shot.ppm
# and notes the window's geometry, which must match PATTERN; on failure the
# reason is in $work/compare.out.
take_screenshot() {
    local pattern=$1
    shot_geometry=$(window_geometry)
    # The pattern is a glob, matched unquoted on purpose.
    # shellcheck disable=SC2053
    if [[ $shot_geometry != $pattern ]]; then
        echo "the window is at $shot_geometry, expected $pattern" >"$work/compare.out"
        return 1
    fi
    if ! timeout 10 import -window root -depth 8 "ppm:$work/shot.ppm" 2>"$work/import.err"; then
        echo "import took no screenshot: $(cat "$work/import.err")" >"$work/compare.out"
        return 1
    fi
}

# shot_shows NAME [skip|lit|unlit]: compares the window on the last screenshot
# with $work/NAME.raw and the cursor as screen_compare checks it; the result is
# in $work/compare.out.
shot_shows() {
    local name=$1 cursor=${2:-skip}
    local size=${shot_geometry%%+*} position=${shot_geometry#*+}
    "$compare" "$work/shot.ppm" "$work/$name.raw" "$background" "${position%+*}" "${position#*+}" \
        "${size%x*}" "${size#*x}" "$cursor_row" "$cursor_column" "$cursor" >"$work/compare.out" 2>&1
}

# shows_screen NAME PATTERN [skip|lit|unlit]: take_screenshot, then shot_shows.
shows_screen() {
    take_screenshot "$2" && shot_shows "$1" "${3:-skip}"
}

# expect_screen NAME KEYS PATTERN [SECONDS]: takes screenshots until the
# window, at a geometry matching PATTERN, shows what pelixar-headless draws for
# KEYS, or SECONDS (15 unless given) pass. The cursor's cell is left out: the
# window draws its blinking cursor there.
expect_screen() {
    local name=$1 keys=$2 pattern=$3 limit=${4:-15}
    headless_screen "$name" "$keys"
    local deadline=$((SECONDS + limit))
    for (( ; ; )); do
        if shows_screen "$name" "$pattern"; then
            echo "pass: $name, window $(window_geometry): $(cat "$work/compare.out")"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "$name: after $limit s the window still differs: $(cat "$work/compare.out")"
        sleep 0.2
    done
}

# start_panel_display PANEL_KEYS WIDTH HEIGHT DPI: starts the virtual display
# at that size and density and writes where the window puts the picture and
# each key of its panel into $work/keys (the lines of the program PANEL_KEYS);
# sets full_screen and picture to their geometries.
start_panel_display() {
    local panel_keys=$1
    screen_width=$2
    screen_height=$3
    dpi=$4
    full_screen="${screen_width}x${screen_height}+0+0"
    require_tools Xvfb xdotool import convert
    start_display -dpi "$dpi"
    "$panel_keys" "$screen_width" "$screen_height" "$dpi" >"$work/keys" || fail "panel_keys failed"
    read -r _ picture_x picture_y picture_width picture_height < <(grep '^picture ' "$work/keys")
    picture="${picture_width}x${picture_height}+${picture_x}+${picture_y}"
}

# expect_picture NAME KEYS: as expect_screen, inside the picture's rectangle
# beside or above the panel.
expect_picture() {
    local name=$1 keys=$2 deadline=$((SECONDS + 15))
    headless_screen "$name" "$keys"
    for (( ; ; )); do
        if take_screenshot "$full_screen"; then
            shot_geometry=$picture
            shot_shows "$name" && break
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "$name: after 15 s the picture still differs: $(cat "$work/compare.out")"
        sleep 0.2
    done
    echo "pass: $name, picture $picture beside or above the panel: $(cat "$work/compare.out")"
}

# await_message_box: waits up to 10 s for a message box of the tutor, a
# top-level window titled "Pelixar" other than the tutor's own window (if
# any), and sets box to its id. xwininfo lists it by its title; xdotool's
# search does not see the box's name.
await_message_box() {
    local deadline=$((SECONDS + 10)) id
    box=
    while [ -z "$box" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "no message box appeared within 10 s"
        [ -n "$pelixar_pid" ] && ! kill -0 "$pelixar_pid" 2>/dev/null && fail "pelixar ended without a message box"
        while read -r id; do
            if [ -z "$window" ] || [ $((id)) -ne $((window)) ]; then
                box=$id
            fi
        done < <(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Pelixar": .*/\1/p')
        [ -n "$box" ] || sleep 0.1
    done
    xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "the message box is not shown"
}

# dismiss_message_box: presses Enter on the box, which is its OK button, and
# waits until it is gone.
dismiss_message_box() {
    local deadline=$((SECONDS + 10))
    xdo windowfocus --sync "$box"
    xdo key --window "$box" Return
    while xwininfo -id "$box" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the message box stayed 10 s after Enter"
        sleep 0.1
    done
}

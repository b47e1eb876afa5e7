#!/usr/bin/env bash
# The tutor's voice in the real window, with SDL's disk audio driver, which
# writes what would be played to a file (signed 16-bit samples, one channel,
# at the synthesiser's 22050 Hz) instead of a sound card:
# - with the voice off no audio device is opened: the file is never made,
#   however much the lesson has to say;
# - F2 switches the voice on: "voce attiva", and then each question, are
#   played as samples that are not silence, of the length speech takes;
# - with the voice on and nothing left to say, the tutor waits as it does
#   with the voice off, using next to no processor time (0 ticks in 3 s on a
#   quiet machine; the bound is under 1% of a core);
# - an Enter does not cut off what is being said: the next screen's words
#   follow it; F3 still interrupts;
# - pelixar --voce starts with the voice on: the title is read at once;
#   --velocita 0,5 reads it more slowly;
# - the time from an utterance handed over with nothing left to say to its
#   first sound is printed (PELIXAR_REPORT_VOICE_START), and beside it the
#   time from each Enter to its picture (PELIXAR_REPORT_ANSWER_FRAMES), which
#   bounds the time from the Enter to the utterance handed over: figures,
#   not bounds;
# - with no audio to open the tutor says so in one line on standard error and
#   once in a notice over its picture, and goes on, silent.
#
#   voice_test.sh PELIXAR PELIXAR_HEADLESS SCREEN_COMPARE
#
# Needs Xvfb, xdotool, ImageMagick's import, xwininfo, od and getconf.
set -euo pipefail

# shellcheck source=window_test_lib.sh
source "$(dirname "$0")/window_test_lib.sh"

sample_rate=22050
audio=$work/audio.raw

# Waits until the audio file exists and has stopped growing for a second: the
# voice has finished and closed the device.
await_silence() {
    local what=$1 deadline=$((SECONDS + 30)) size=-1 still=0 now
    until [ -e "$audio" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what: no audio device was opened within 30 s"
        sleep 0.1
    done
    while [ "$still" -lt 10 ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what: the voice was still playing after 30 s"
        now=$(stat -c %s "$audio")
        if [ "$now" -eq "$size" ]; then
            still=$((still + 1))
        else
            still=0
            size=$now
        fi
        sleep 0.1
    done
}

# expect_speech WHAT MIN_MS MAX_MS: once the voice has finished, the audio
# file holds between MIN_MS and MAX_MS of sound louder than a whisper (from
# its first loud sample to its last), and is then removed.
expect_speech() {
    local what=$1 min_ms=$2 max_ms=$3 span
    await_silence "$what"
    span=$(od -An -v -t d2 -w2 "$audio" | awk '
        { if ($1 > 1000 || $1 < -1000) { if (first == "") first = NR; last = NR; loud++ } }
        END { if (loud < 100) print 0; else print last - first + 1 }')
    local ms=$((span * 1000 / sample_rate))
    { [ "$ms" -ge "$min_ms" ] && [ "$ms" -le "$max_ms" ]; } ||
        fail "$what: $ms ms of sound was played, expected $min_ms to $max_ms ms"
    echo "pass: $what: $ms ms of speech"
    rm -f "$audio"
    speech_ms=$ms
}

# stop_pelixar: SIGTERM, as closing the window; the tutor must end with status
# 0, the voice's thread stopped, and write nothing to standard error but the
# notice of SDL's disk audio driver and the voice's start times, which are
# printed.
stop_pelixar() {
    kill -TERM "$pelixar_pid"
    local status=0
    wait "$pelixar_pid" || status=$?
    pelixar_pid=
    [ "$status" -eq 0 ] || fail "pelixar exited with status $status after SIGTERM, expected 0"
    grep -e '^pelixar: voice ' -e '^pelixar: frame ' "$work/pelixar.err" || true
    ! grep -v -e '^CRITICAL: ' -e '^pelixar: voice [0-9]* us after the utterance$' \
        -e '^pelixar: frame [0-9]* us after Enter$' "$work/pelixar.err" || fail "pelixar wrote to standard error"
}

start_window_test od getconf xwininfo

# The voice off: the title and the menu have a lot to say, and nothing is played.
start_at_title SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" PELIXAR_REPORT_VOICE_START=1 \
    PELIXAR_REPORT_ANSWER_FRAMES=1
xdo key Return
expect_screen menu "\n" "$full_screen"
sleep 1
[ ! -e "$audio" ] || fail "with the voice off an audio device was opened"
echo "pass: with the voice off no audio device is opened"

# F2 says "voce attiva": about a second of speech.
xdo key F2
expect_speech "F2 at the menu" 400 3000

# A question: the demo question, said with its two answers in words.
xdo type 1
xdo key Return
expect_screen demo_question "\n1\n" "$full_screen"
expect_speech "the demo question" 2000 12000
demo_question_ms=$speech_ms

# An Enter while the demo question is said again (F3): the board's first
# wait ("premi invio") follows the whole question.
xdo key F3
xdo key Return
expect_screen exercise_1 "\n1\n\n" "$full_screen"
expect_speech "the demo question and the wait that follows it" $((demo_question_ms + 300)) 20000

# Nothing left to say: no processor time at all.
ticks_before=$(process_ticks)
sleep 3
used=$(($(process_ticks) - ticks_before))
# Tick accounting charges a whole tick to whatever runs when the clock
# ticks, so a blink of the cursor on a loaded machine may cost one: the bound
# is that of the idle test, under 1% of a core.
echo "pelixar ran $used ticks of 1/$(getconf CLK_TCK) s in 3 s with the voice on and nothing to say"
[ $((used * 100)) -lt $((3 * $(getconf CLK_TCK))) ] ||
    fail "with the voice on and nothing to say pelixar used $used ticks in 3 s"
echo "pass: with the voice on and nothing to say: $used ticks in 3 s"

# F2 again switches it off and says nothing; F3 then says nothing either.
xdo key F2
xdo key F3
sleep 1
[ ! -e "$audio" ] || fail "F2 that switches the voice off, or F3 with it off, played sound"
echo "pass: switched off, the voice says nothing"
stop_pelixar

# --voce: the title is read at once, and F3 reads it again.
pelixar_arguments=(--voce)
start_at_title SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
expect_speech "the title with --voce" 2000 20000
title_ms=$speech_ms
xdo key F3
expect_speech "F3 repeating the title" 2000 20000
stop_pelixar

# --velocita 0,5: the same title more slowly.
pelixar_arguments=(--voce --velocita '0,5')
start_at_title SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
expect_speech "the title with --velocita 0,5" $((title_ms * 3 / 2)) 60000
stop_pelixar
pelixar_arguments=()

# No audio: one line on standard error, a notice over the picture (which
# no_audio_notice_test.sh looks at), and the lesson goes on; F2 again adds no
# other line.
start_at_title SDL_AUDIODRIVER=no_such_driver
xdo key F2
sleep 1
xdo key F2
xdo key F2
xdo key Return
expect_screen menu_without_audio "\n" "$full_screen"
[ "$(wc -l <"$work/pelixar.err")" -eq 1 ] || fail "without audio, standard error holds: $(cat "$work/pelixar.err")"
echo "pass: without audio: $(cat "$work/pelixar.err")"

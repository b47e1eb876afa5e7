#!/usr/bin/env bash
# The command line of both programs, one row a case: the arguments, the exit
# status, and the one line the program writes (to standard output or standard
# error). Then what the options do: --autore on the title screen read back from
# its text, and --stampa in the pixels of a printed picture.
#   command_line_test.sh PELIXAR PELIXAR_HEADLESS VERSION OUT DEFAULT_AUTHOR_LINE
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
pelixar=$1
headless=$2
version=$3
out=$4
default_author_line=$5
mkdir -p "$out"

# expect PROGRAM STATUS STREAM LINE ARGUMENT...: PROGRAM given ARGUMENTs (and
# no keys, no display) exits with STATUS and writes exactly LINE to STREAM
# (stdout or stderr) and nothing to the other.
expect() {
    local program=$1 status=$2 stream=$3 line=$4
    shift 4
    local name
    name=$(basename "$program")
    local stdout stderr found
    stdout=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$@" </dev/null 2>"$out/stderr")
    found=$?
    stderr=$(<"$out/stderr")
    local wanted_out="" wanted_err=""
    if [ "$stream" = stdout ]; then wanted_out=$line; else wanted_err=$line; fi
    [ "$found" = "$status" ] || fail "$name $*: exit status $found, not $status"
    [ "$stdout" = "$wanted_out" ] || fail "$name $*: standard output"$'\n'"$stdout"$'\n'"instead of"$'\n'"$wanted_out"
    [ "$stderr" = "$wanted_err" ] || fail "$name $*: standard error"$'\n'"$stderr"$'\n'"instead of"$'\n'"$wanted_err"
}

euro_refused="nome della classe: il carattere 3, \"€\" (euro, U+20AC), non si può scrivere sullo schermo"
too_long="nome della classe: troppo lungo, 32 caratteri: nel titolo ne stanno al più 31"
long_text="SCUOLA PRIMARIA G. VERDI 1234567"
for program in "$pelixar" "$headless"; do
    name=$(basename "$program")
    expect "$program" 0 stdout "$name $version" --version
    expect "$program" 2 stderr "$name: opzione sconosciuta: --nonsense ($name --help elenca le opzioni)" --nonsense
    expect "$program" 2 stderr "$name: opzione sconosciuta: -h ($name --help elenca le opzioni)" -h
    expect "$program" 2 stderr "$name: opzione sconosciuta: --autore=X ($name --help elenca le opzioni)" --autore=X
    expect "$program" 2 stderr "$name: --autore vuole un TESTO" --autore
    expect "$program" 2 stderr "$name: --author vuole un TESTO" --author
    expect "$program" 2 stderr "$name: $euro_refused" --autore "5 €"
    expect "$program" 2 stderr "$name: $euro_refused" --author "5 €"
    expect "$program" 2 stderr "$name: $too_long" --autore "$long_text"
    expect "$program" 2 stderr "$name: nome della classe: il testo non è UTF-8 al carattere 5" --autore $'CITT\xC0'
    # A character that a terminal would act on or hide is named, never printed:
    # a C1 control (U+009B starts a terminal command), a mark that turns the
    # text backwards, a byte order mark; in an unknown word too.
    unseen="non si può scrivere sullo schermo"
    expect "$program" 2 stderr "$name: nome della classe: il carattere 2, un carattere di controllo (U+009B), $unseen" \
        --autore $'A\xC2\x9B[2J'
    expect "$program" 2 stderr \
        "$name: nome della classe: il carattere 3, un segno di direzione del testo (U+202E), $unseen" \
        --autore $'4B\xE2\x80\xAEX'
    expect "$program" 2 stderr "$name: nome della classe: il carattere 1, un carattere invisibile (U+FEFF), $unseen" \
        --autore $'\xEF\xBB\xBFCLASSE'
    expect "$program" 2 stderr \
        "$name: opzione sconosciuta: --x<U+202E><U+009B><0xFF> ($name --help elenca le opzioni)" \
        $'--x\xE2\x80\xAE\xC2\x9B\xFF'
    # --esercizio takes the number of an exercise of the menu, 1 to 6, alone.
    for exercise in 0 7 x "" " 1" 1.0 -1 12; do
        expect "$program" 2 stderr "$name: --esercizio vuole il numero di un esercizio, da 1 a 6" \
            --esercizio "$exercise"
    done
    expect "$program" 2 stderr "$name: --esercizio vuole il numero di un esercizio, da 1 a 6" --exercise 7
    expect "$program" 2 stderr "$name: --esercizio vuole un N" --esercizio
    # The first fault is the one reported.
    expect "$program" 2 stderr "$name: opzione sconosciuta: --x ($name --help elenca le opzioni)" --x --autore "5 €"
done

# The window's own options: with no display to open, a run that got past the
# command line says so, status 1.
no_window="pelixar: non riesco ad aprire la finestra: "
for arguments in "--finestra" "--window" "--autore CLASSE" "--author CLASSE --window" "--esercizio 6"; do
    # shellcheck disable=SC2086 # the words of each case are split on purpose
    env -u DISPLAY -u WAYLAND_DISPLAY "$pelixar" $arguments </dev/null >"$out/stdout" 2>"$out/stderr"
    status=$?
    [ "$status" = 1 ] || fail "pelixar $arguments without a display: exit status $status, not 1"
    grep -q "^$no_window" "$out/stderr" || fail "pelixar $arguments without a display: $(<"$out/stderr")"
done
expect "$pelixar" 2 stderr "pelixar: opzione sconosciuta: --stampa (pelixar --help elenca le opzioni)" --stampa
expect "$pelixar" 2 stderr "pelixar: opzione sconosciuta: --keys (pelixar --help elenca le opzioni)" --keys x

# The headless driver's values.
for scale in 0 17 x 2x -1 ""; do
    expect "$headless" 2 stderr "pelixar-headless: --scale vuole un numero intero da 1 a 16" --scale "$scale"
done
for option in --keys --png --raw; do
    expect "$headless" 2 stderr "pelixar-headless: $option vuole un FILE" "$option"
done
expect "$headless" 2 stderr "pelixar-headless: --scale vuole un N" --scale

# The window's voice speed: from 0.5 to 1.5, with a point or a comma.
for speed in 0.4 1.6 x 1x -1 "" nan inf; do
    expect "$pelixar" 2 stderr "pelixar: --velocita vuole un numero da 0.5 a 1.5" --velocita "$speed"
done
expect "$pelixar" 2 stderr "pelixar: --velocita vuole un N" --velocita

# --help: a usage in Italian that names every option with its English word.
for program in "$pelixar" "$headless"; do
    name=$(basename "$program")
    help=$(env -u DISPLAY "$program" --help </dev/null 2>"$out/stderr")
    status=$?
    [ "$status" = 0 ] || fail "$name --help: exit status $status"
    [ ! -s "$out/stderr" ] || fail "$name --help wrote to standard error: $(<"$out/stderr")"
    [ "$(head -n 1 <<<"$help")" = "uso: $name [OPZIONI]" ] || fail "$name --help begins $(head -n 1 <<<"$help")"
    words="--autore TESTO, --author TESTO|--esercizio N, --exercise N|--voce, --voice|--help|--version"
    if [ "$program" = "$pelixar" ]; then
        words="$words|--finestra, --window|--velocita N, --speed N"
    else
        words="$words|--stampa, --print|--keys FILE|--png FILE|--raw FILE|--text|--state|--scale N"
    fi
    IFS='|' read -ra listed <<<"$words"
    for word in "${listed[@]}"; do
        grep -q -- "^  $word  " <<<"$help" || fail "$name --help does not list $word"$'\n'"$help"
    done
done

# --autore on the title screen: row 12 from column 10, the accented capital
# written with its apostrophe; --author is the same option. The cyan box
# behind the line (x 50 to 250) shows in the cells without text, which match
# no character (▒).
box() {
    local i
    for ((i = 0; i < $1; i++)); do
        printf '▒'
    done
}
for option in --autore --author; do
    row=$("$headless" "$option" "SCUOLA DI CITTÀ" --text </dev/null | sed -n 12p)
    [ "$row" = "      $(box 3)SCUOLA DI CITTA'$(box 7)        " ] ||
        fail "$option \"SCUOLA DI CITTÀ\": row 12 is \"$row\""
done
row=$("$headless" --autore "" --text </dev/null | sed -n 12p)
[ "$row" = "      $(box 26)        " ] || fail "--autore \"\": row 12 is \"$row\""
# Without it, the build's line (which may be longer than the box).
row=$("$headless" --text </dev/null | sed -n 12p)
line_length=$(printf '%s' "$default_author_line" | LC_ALL=C.UTF-8 wc -m)
if [ "$line_length" -le 23 ]; then
    [ "$row" = "      $(box 3)$default_author_line$(box $((23 - line_length)))        " ] ||
        fail "without --autore: row 12 is \"$row\""
else
    [ "${row:9:$line_length}" = "$default_author_line" ] || fail "without --autore: row 12 is \"$row\""
fi

# --stampa: the title screen in the printing palette, each point below inside
# one screen pixel at scale 2.
picture=$out/title-stampa.png
"$headless" --stampa --png "$picture" --scale 2 </dev/null || fail "--stampa --png failed"
while read -r x y colour what; do
    found=$(convert "$picture" -format "%[hex:p{$x,$y}]" info:)
    [ "$found" = "$colour" ] || fail "--stampa: pixel ($x, $y), $what, is $found, not $colour"
done <<'EOF_PIXELS'
40 120 FFFFFF the background (colour 0) at (20, 60), white paper
120 30 C0008A the magenta box (colour 2) at (60, 15)
110 196 0084B8 the cyan box (colour 1) at (55, 98)
EOF_PIXELS
colours=$(convert "$picture" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | LC_ALL=C sort | tr '\n' ' ')
[ "$colours" = "#000000 #0084B8 #C0008A #FFFFFF " ] || fail "--stampa: the picture's colours are $colours"
# Without --stampa the picture is in the window's colours, as before.
"$headless" --png "$out/title.png" --scale 2 </dev/null || fail "--png failed"
[ "$(convert "$out/title.png" -format '%[hex:p{40,120}]' info:)" = 0000AA ] || fail "--png without --stampa is not blue"

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"

#!/usr/bin/env bash
# The author line's rule is the same in the build setting (CMake, for the
# tutor's build and the web page's) and in --autore (the program's own
# check), case by case: the same line, or the same refusal in the same words.
# Every character of code page 437 is taken by both.
#   author_line_rule_test.sh PELIXAR_HEADLESS RULE HELPER
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
headless=$1
rule=$2
helper=$3

# The build's verdict: "line: LINE" or "refused: WHY".
build_verdict() {
    cmake -DRULE="$rule" -DTEXT="$1" -P "$helper" 2>&1
}

# The program's verdict in the same form: the line read back from row 12 of
# the title screen, from column 10 to the last character that is not the box
# behind it, or the refusal.
program_verdict() {
    local row status err
    row=$("$headless" --autore "$1" --text </dev/null 2>"$tmp") 
    status=$?
    err=$(<"$tmp")
    if [ "$status" -ne 0 ]; then
        echo "refused: ${err#pelixar-headless: }"
        return
    fi
    row=$(sed -n 12p <<<"$row")
    row=${row:9}
    row=${row%%▒*}
    echo "line: ${row%"${row##*[! ]}"}"
}

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# expect TEXT VERDICT: both give VERDICT for TEXT.
expect() {
    local text=$1 wanted=$2 found
    found=$(build_verdict "$text")
    [ "$found" = "$wanted" ] || fail "the build gives \"$found\" for \"$text\", not \"$wanted\""
    found=$(program_verdict "$text")
    [ "$found" = "$wanted" ] || fail "--autore gives \"$found\" for \"$text\", not \"$wanted\""
}

cannot_show() {
    echo "refused: nome della classe: il carattere $1, \"$2\" ($3), non si può scrivere sullo schermo"
}

expect "CLASSE 4B" "line: CLASSE 4B"
expect "SCUOLA PRIMARIA G. VERDI 123456" "line: SCUOLA PRIMARIA G. VERDI 123456"
expect "SCUOLA PRIMARIA G. VERDI 1234567" \
    "refused: nome della classe: troppo lungo, 32 caratteri: nel titolo ne stanno al più 31"
expect "SCUOLA DI CITTÀ" "line: SCUOLA DI CITTA'"
expect "PERCHÉ" "line: PERCHE'"
expect "È L'ORA" "line: E' L'ORA"
expect "ÌÒÙ" "line: I'O'U'"
expect "SCUOLA PRIMARIA DI CITTÀ BASSA" "line: SCUOLA PRIMARIA DI CITTA' BASSA"
expect "SCUOLA PRIMARIA DI CITTÀ BASSA!" \
    "refused: nome della classe: troppo lungo, 32 caratteri (le maiuscole accentate ne prendono due): nel titolo ne stanno al più 31"
expect "città è più" "line: città è più"
expect "5 €" "$(cannot_show 3 € "euro, U+20AC")"
# What a word processor writes in place of a dash, an apostrophe, quotes or
# three points is named in words too.
expect "CLASSE 4–B" "$(cannot_show 9 "–" "trattino lungo, U+2013")"
expect "CLASSE — 4B" "$(cannot_show 8 "—" "lineetta, U+2014")"
expect "L’ORA" "$(cannot_show 2 "’" "apostrofo curvo, U+2019")"
expect '“4B”' "$(cannot_show 1 '“' "virgolette curve aperte, U+201C")"
expect "4B…" "$(cannot_show 3 "…" "puntini di sospensione, U+2026")"
expect "PERCHE´" "$(cannot_show 7 "´" "accento acuto, U+00B4")"
expect "ÓSCAR" "$(cannot_show 1 Ó U+00D3)"
expect "CLASSE 😀" "$(cannot_show 8 😀 U+1F600)"
expect "ŁÓDŹ" "$(cannot_show 1 Ł U+0141)"
expect $'A\tB' "refused: nome della classe: il carattere 2, un carattere di controllo (U+0009), non si può scrivere sullo schermo"
expect $'CITT\xC0' "refused: nome della classe: il testo non è UTF-8 al carattere 5"

# Every character of code page 437 but the blanks and the controls, 30 at a
# time: the upper half as iconv knows it, then the graphic characters of the
# bytes 0x01 to 0x1F and 0x7F.
upper=$(for byte in $(seq 128 254); do printf '%b' "\\x$(printf %02x "$byte")"; done | iconv -f CP437 -t UTF-8)
characters="$upper☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"
count=${#characters}
[ "$count" -eq 159 ] || fail "the test lists $count characters of code page 437, not 159"
for ((at = 0; at < count; at += 30)); do
    chunk=${characters:at:30}
    # Of them only É is written otherwise, with an apostrophe (31 columns).
    written=${chunk//É/E\'}
    [ "$(build_verdict "$chunk")" = "line: $written" ] || fail "the build refuses \"$chunk\": $(build_verdict "$chunk")"
    "$headless" --autore "$chunk" </dev/null 2>"$tmp" >/dev/null || fail "--autore refuses \"$chunk\": $(<"$tmp")"
done

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"

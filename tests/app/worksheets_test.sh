#!/usr/bin/env bash
# The worksheets as a teacher prints them, read back from the PDF: A4 pages;
# the board's grid square on paper; the questions on their pages, in the
# spelling of print, and none of the screen's keys, score or answers there;
# the answers after them; the class name of --autore in every page's header;
# every word inside the margins; on every page that draws bases, heights or
# angles their legend, whose base, height and cut differ printed in grey; the
# figure on every page that asks about it; lines to write on 6 cm long and
# 8 mm apart.
#   worksheets_test.sh PELIXAR_HEADLESS OUT
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
headless=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

pdf=$out/schede.pdf
"$headless" --schede "$pdf" --autore "CLASSE 4B" </dev/null || fail "--schede exits with $?"
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')
[ "${pages:-0}" -ge 7 ] || fail "$pages pages: a page for each exercise and the answers make at least 7"

# Every page A4: 210 x 297 mm are 595.276 x 841.89 points.
sizes=$(pdfinfo -f 1 -l "$pages" "$pdf" | sed -n 's/^Page *[0-9]* size: *//p' | sort -u)
[ "$sizes" = "595.276 x 841.89 pts (A4)" ] || fail "page sizes: $sizes"

# The text of each page, and the first page of the answers.
answers_from=
for ((page = 1; page <= pages; page++)); do
    pdftotext -layout -f $page -l $page "$pdf" "$out/page-$page.txt"
    if [ -z "$answers_from" ] && grep -q '^ *Soluzioni' "$out/page-$page.txt"; then
        answers_from=$page
    fi
done
[ -n "$answers_from" ] || fail "no page of answers (Soluzioni)"
[ "${answers_from:-0}" -gt 6 ] || fail "the answers begin on page $answers_from, before the six exercises"
questions=$out/questions.txt
answers=$out/answers.txt
: >"$questions"
: >"$answers"
for ((page = 1; page <= pages; page++)); do
    if [ "$page" -lt "${answers_from:-1}" ]; then
        cat "$out/page-$page.txt" >>"$questions"
    else
        cat "$out/page-$page.txt" >>"$answers"
    fi
    grep -q 'CLASSE 4B' "$out/page-$page.txt" || fail "page $page has no class name in its header"
done

# Nothing of the screen's frame on a question page: no Enter waits, no help
# line, no score.
for word in INVIO invio uscita inizio PUNTI ERRORI; do
    ! grep -q -- "$word" "$questions" || fail "a question page says $word"
done

# The questions, as each exercise asks them (one of each kind), in the
# spelling of print.
for question in "LA FIGURA 1 È UN?" "LA FIGURA 7 È UN?" "AREA DELLA FIGURA 5?" "BASE DELLA FIGURA 1" \
    "ALTEZZA DELLA FIGURA 7" "DIAGONALE ORIZZONTALE DELLA FIGURA 3" "NUMERATORE DELLA FRAZIONE" \
    "DENOMINATORE DELLA FRAZIONE" "64 : 16 =" "1/32 DI 64 =" "NUMERO UNITÀ LINEARI?" \
    "SCRIVI I NOMI DELLE FIGURE: TRIANGOLO, TRAPEZIO, ROMBOIDE, QUADRATO" "Angolo 22" "BEFG" "ABCD"; do
    grep -qF -- "$question" "$questions" || fail "no question \"$question\" on the question pages"
done
# The angles' questions, each in two lines above its column.
pdftotext -l $((answers_from - 1)) "$pdf" - | tr -s ' \n' ' ' >"$out/questions-flowing.txt"
grep -qF "Questo angolo è R (retto), A (acuto) oppure O (ottuso)?" "$out/questions-flowing.txt" ||
    fail "the kind of an angle is not asked in words"
grep -qF "Questo angolo misura 90°, 45° oppure 135°?" "$out/questions-flowing.txt" ||
    fail "the measure of an angle is not asked in words"
for typewriter in "E' " "A' " " ?" " ," "R * A" "°  *"; do
    ! grep -qF -- "$typewriter" "$questions" || fail "a question page writes \"$typewriter\" as the screen does"
done
# No answer on its own question page: the areas and the fractions of the
# pieces are for the pupil to find.
areas_page=
for ((page = 1; page < ${answers_from:-1}; page++)); do
    if grep -q '^ *2\. Aree delle figure' "$out/page-$page.txt"; then
        areas_page=$out/page-$page.txt
    fi
done
[ -n "$areas_page" ] || fail "no page for the areas"
! grep -qE '\b(16|8)\b' "${areas_page:-/dev/null}" || fail "the areas page shows an area"
! grep -v 'DI 64' "$questions" | grep -qE '1 ?/ ?(4|8|16)\b' || fail "a question page shows a piece's fraction"
! grep -qE '\b(TRAPEZIO|romboide)\b' <(grep -v 'SCRIVI I NOMI' "$questions") ||
    fail "a question page names a figure outside the exercise's own list of names"

# The answers, each beside its question, as the program takes them.
expect_answer() {
    grep -qE -- "$1" "$answers" || fail "no answer line matching: $1"
}
expect_answer "LA FIGURA 4 È UN\? +ROMBOIDE +\(vale anche romboide, R, r\)"
expect_answer "LA FIGURA 3 È UN\? +QUADRATO +\(vale anche quadrato, Q, q\)"
expect_answer "AREA DELLA FIGURA 1\? +16$"
expect_answer "AREA DELLA FIGURA 7\? +4$"
expect_answer "Figura 6: ALTEZZA DELLA FIGURA 6 +4$"
# Entries that ask the same questions stand as tables, a row each.
expect_answer "^ *NUMERATORE DELLA FRAZIONE +DENOMINATORE DELLA FRAZIONE$"
expect_answer "^ *Figura 2 +1 +16$"
expect_answer "64 : 8 = +8$"
expect_answer "1/2 DI 64 = +32$"
expect_answer "^ *Angolo 15 +O +\(vale anche o\) +135°$"
expect_answer "^ *Angolo 1 +R +\(vale anche r\) +90°$"
expect_answer "BEFD +TRAPEZIO"
expect_answer "FEC +TRIANGOLO"

# The pages rendered at 150 dpi, in colour and in grey.
pdftoppm -r 150 -f 1 -l "$pages" "$pdf" "$out/page"
for ((page = 1; page <= pages; page++)); do
    ppm=$(printf '%s/page-%02d.ppm' "$out" "$page")
    [ -e "$ppm" ] || ppm=$out/page-$page.ppm
    mv "$ppm" "$out/colour-$page.ppm"
    convert "$out/colour-$page.ppm" -colorspace Gray "$out/grey-$page.pgm"
done

# The board's grid on the page, in magenta ink alone: "WIDTH HEIGHT" in pixels.
grid_on() {
    convert "$out/colour-$1.ppm" -fuzz 30% -fill white +opaque '#C0008A' -trim -format '%w %h' info: 2>/dev/null
}

# The grid of the first sheet as wide as it is high (within 1%, a pixel or
# two at this resolution).
read -r width height <<<"$(grid_on 1)"
if [ -z "${width:-}" ] || [ "${width:-0}" -lt 400 ]; then
    fail "no grid found on the first page"
elif ((100 * (width > height ? width - height : height - width) > width)); then
    fail "the grid measures $width x $height pixels: not square within 1%"
fi

# Every word inside the page's margins: 15 mm at the sides, 10 mm at the top
# and 12 mm at the bottom (42.5, 28.3 and 34 points).
pdftotext -bbox "$pdf" "$out/words.html"
outside=$(awk -F'"' '/<word / { if ($2 < 42.5 || $4 < 28.3 || $6 > 595.28 - 42.5 || $8 > 841.89 - 34) print }' \
    "$out/words.html")
[ -z "$outside" ] || fail "words outside the margins: $(head -3 <<<"$outside")"

# Each page that draws bases and heights or angles carries their legend.
bases_page=
for ((page = 1; page < ${answers_from:-1}; page++)); do
    text=$out/page-$page.txt
    if grep -qE 'BASE DELLA FIGURA|DIAGONALE' "$text"; then
        bases_page=${bases_page:-$page}
        for word in base altezza taglio; do
            grep -qw "$word" "$text" || fail "page $page draws bases and heights, and its legend has no \"$word\""
        done
    fi
    if grep -q 'Angolo [0-9]' "$text"; then
        grep -q 'angolo: lo spicchio colorato' "$text" || fail "page $page asks about angles and has no legend"
        # The figure on every page that asks about its angles.
        read -r width height <<<"$(grid_on $page)"
        if [ "${width:-0}" -lt 400 ] || [ "${height:-0}" -lt 400 ]; then
            fail "page $page asks about angles without the figure"
        fi
    fi
done
[ -n "$bases_page" ] || fail "no page of bases and heights"

# On that page in grey, the legend's base, height and cut differ by their
# line: the base thicker than the cut, the height dashed, the others solid.
sample() {
    local word=$1 x0 y0 y1
    read -r x0 y0 y1 < <(awk -F'"' -v page="$bases_page" -v word="$word" '
        /<page / { n++ }
        n == page && /<word / { split($9, text, "[<>]"); if (text[2] == word) { print $2, $4, $8; exit } }' \
        "$out/words.html")
    [ -n "${x0:-}" ] || return
    local mm=0.35278
    python3 "$(dirname "$0")/page_lines.py" sample "$out/grey-$bases_page.pgm" 150 \
        "$(awk -v x="$x0" -v m=$mm 'BEGIN { print x * m - 13.5 }')" \
        "$(awk -v y="$y0" -v m=$mm 'BEGIN { print y * m - 1 }')" \
        "$(awk -v x="$x0" -v m=$mm 'BEGIN { print x * m - 4 }')" \
        "$(awk -v y="$y1" -v m=$mm 'BEGIN { print y * m + 1 }')"
}
read -r base_thickness base_inked <<<"$(sample base)"
read -r _ height_inked <<<"$(sample altezza)"
read -r cut_thickness cut_inked <<<"$(sample taglio)"
awk -v b="${base_thickness:-0}" -v c="${cut_thickness:-0}" 'BEGIN { exit !(b > 0 && b >= c + 0.5) }' ||
    fail "in grey the base ($base_thickness mm) is not thicker than the cut ($cut_thickness mm)"
awk -v b="${base_inked:-0}" -v c="${cut_inked:-0}" -v h="${height_inked:-1}" \
    'BEGIN { exit !(b > 0.95 && c > 0.95 && h < 0.75 && h > 0.3) }' ||
    fail "in grey the height is not dashed and the others solid (inked: base $base_inked, height $height_inked, cut $cut_inked)"

# The lines to write on, in black, below each question page's header and
# outside the small figures: 60 mm long at least, 8 mm apart at least.
for ((page = 1; page < ${answers_from:-1}; page++)); do
    python3 "$(dirname "$0")/page_lines.py" rules "$out/grey-$page.pgm" 150 |
        awk -v page="$page" '$1 > 36 && $3 > 70 { print }' >"$out/rules-$page.txt"
    [ -s "$out/rules-$page.txt" ] || fail "page $page has no line to write on"
    short=$(awk '$3 - $2 < 59.5' "$out/rules-$page.txt")
    [ -z "$short" ] || fail "page $page has lines to write on shorter than 60 mm: $(head -2 <<<"$short")"
    close=$(sort -n "$out/rules-$page.txt" | awk '
        { for (i = 1; i <= n; i++) if ($2 < x1[i] && $3 > x0[i] && $1 - y[i] < 7.9) print y[i], "and", $1
          n++; y[n] = $1; x0[n] = $2; x1[n] = $3 }')
    [ -z "$close" ] || fail "page $page has lines to write on less than 8 mm apart: $(head -2 <<<"$close")"
done

# Without --autore the header has no class name, and the pages are the same.
"$headless" --worksheets "$out/plain.pdf" </dev/null || fail "--worksheets exits with $?"
! pdftotext "$out/plain.pdf" - | grep -q 'CLASSE 4B' || fail "a class name without --autore"
[ "$(pdfinfo "$out/plain.pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] || fail "--worksheets makes other pages"

# One exercise alone: its pages and its answers, nothing of the others.
"$headless" --schede "$out/angles.pdf" --esercizio 5 </dev/null || fail "--schede with --esercizio 5 exits with $?"
pdftotext -layout "$out/angles.pdf" "$out/angles.txt"
alone=$(grep -oE '^[[:space:]]*([1-6]\. [A-Z][a-z]+|Soluzioni)' "$out/angles.txt" | tr -d ' \f' | sort -u |
    tr '\n' ',')
[ "$alone" = "5.Angoli,Soluzioni," ] || fail "the worksheets of exercise 5 alone have the titles $alone"
grep -qE '^ *Angolo 22 +O +\(vale anche o\) +135°$' "$out/angles.txt" || fail "exercise 5 alone has not its answers"
! grep -qE 'FIGURA|64|ABCD' "$out/angles.txt" || fail "exercise 5 alone has the questions of another exercise"

# A refused class name makes no worksheets.
"$headless" --schede "$out/refused.pdf" --autore "5 €" </dev/null 2>/dev/null
[ $? -eq 2 ] || fail "a refused --autore does not exit 2"
[ ! -e "$out/refused.pdf" ] || fail "a refused --autore leaves a PDF"

[ "$failures" -eq 0 ] || exit 1
echo "worksheets: $pages A4 pages, the answers from page $answers_from; in grey the base $base_thickness mm," \
    "the cut $cut_thickness mm, the height inked over $height_inked of its length"

#!/usr/bin/env bash
# The worksheets as a teacher prints them, read back from the PDF: A4 pages;
# the board's grid square on paper; the questions on their pages and none of
# the screen's keys, score or answers there; the answers after them; the
# class name of --autore in every page's header.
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

# The questions, as each exercise asks them (one of each kind).
for question in "LA FIGURA 1 E' UN ?" "LA FIGURA 7 E' UN ?" "AREA DELLA FIGURA 5 ?" "BASE DELLA FIGURA 1" \
    "ALTEZZA DELLA FIGURA 7" "DIAGONALE ORIZZONTALE DELLA FIGURA 3" "NUMERATORE DELLA FRAZIONE" \
    "DENOMINATORE DELLA FRAZIONE" "64 : 16 =" "1 / 32 DI 64=" "questo angolo è R * A * O ?" \
    "questo angolo misura 90° * 45° * 135° ?" "Angolo 22" "BEFG" "ABCD"; do
    grep -qF -- "$question" "$questions" || fail "no question \"$question\" on the question pages"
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
expect_answer "LA FIGURA 4 E' UN \? +ROMBOIDE +\(vale anche romboide, r, R\)"
expect_answer "LA FIGURA 3 E' UN \? +quadrato"
expect_answer "AREA DELLA FIGURA 1 \? +16$"
expect_answer "AREA DELLA FIGURA 7 \? +4$"
expect_answer "Figura 6: ALTEZZA DELLA FIGURA 6 +4$"
# Entries that ask the same questions stand as tables, a row each.
expect_answer "^ *NUMERATORE DELLA FRAZIONE +DENOMINATORE DELLA FRAZIONE$"
expect_answer "^ *Figura 2 +1 +16$"
expect_answer "64 : 8 = +8$"
expect_answer "1 / 2 DI 64= +32$"
expect_answer "^ *questo angolo è R \* A \* O \? +questo angolo misura 90° \* 45° \* 135° \?$"
expect_answer "^ *Angolo 15 +O +\(vale anche o\) +135°$"
expect_answer "^ *Angolo 1 +R +\(vale anche r\) +90°$"
expect_answer "BEFD +TRAPEZIO"
expect_answer "FEC +TRIANGOLO"

# The grid of the first sheet, in magenta ink alone, as wide as it is high
# when the page is rendered (within 1%, a pixel or two at this resolution).
pdftoppm -r 150 -f 1 -l 1 "$pdf" "$out/first"
grid=$(convert "$out"/first*.ppm -fuzz 30% -fill white +opaque '#C0008A' -trim -format '%w %h' info:)
read -r width height <<<"$grid"
if [ -z "${width:-}" ] || [ "${width:-0}" -lt 400 ]; then
    fail "no grid found on the first page ($grid)"
elif ((100 * (width > height ? width - height : height - width) > width)); then
    fail "the grid measures $width x $height pixels: not square within 1%"
fi

# Without --autore the header has no class name, and the pages are the same.
"$headless" --worksheets "$out/plain.pdf" </dev/null || fail "--worksheets exits with $?"
! pdftotext "$out/plain.pdf" - | grep -q 'CLASSE 4B' || fail "a class name without --autore"
[ "$(pdfinfo "$out/plain.pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] || fail "--worksheets makes other pages"

# A refused class name makes no worksheets.
"$headless" --schede "$out/refused.pdf" --autore "5 €" </dev/null 2>/dev/null
[ $? -eq 2 ] || fail "a refused --autore does not exit 2"
[ ! -e "$out/refused.pdf" ] || fail "a refused --autore leaves a PDF"

[ "$failures" -eq 0 ] || exit 1
echo "worksheets: $pages A4 pages, the answers from page $answers_from, the grid $width x $height pixels at 150 dpi"

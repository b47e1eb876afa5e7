#!/usr/bin/env bash
# `pelixar --pagina FOLDER` with a page where an installation keeps it
# (share/pelixar/pelixar.html beside bin/pelixar), one row a case: the
# options, the exit status, and the settings meta's content in the page
# written (or "-" for no page written). The page written differs from the
# installed one in that attribute's value alone; the writer scripts/web runs,
# pelixar-page-settings, writes the same bytes for the same settings.
#
#   usb_page_test.sh PELIXAR PELIXAR_PAGE_SETTINGS WORK
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
pelixar=$1
page_settings=$2
work=$3
rm -rf "$work"
mkdir -p "$work/prefix/bin" "$work/prefix/share/pelixar"

cp "$pelixar" "$work/prefix/bin/pelixar"
installed=$work/prefix/share/pelixar/pelixar.html
# The page's head as the build writes it, with a script that names the meta
# too (only the meta's attribute may change).
cat >"$installed" <<'EOF'
<!doctype html>
<html lang="it">
<head>
<meta charset="utf-8">
<meta name="pelixar-settings" content="">
<script>const settings = document.querySelector('meta[name="pelixar-settings"]');</script>
</head>
<body></body>
</html>
EOF

# The installed page with the meta's content replaced.
page_with() {
    local page replacement="content=\"$1\""
    page=$(cat "$installed")
    # Quoted, so that an "&" in it stands for itself.
    echo "${page/content=\"\"/"$replacement"}"
}

# case STATUS CONTENT OPTION...: pelixar --pagina into a fresh folder.
case_of() {
    local status=$1 content=$2
    shift 2
    local folder=$work/usb
    rm -rf "$folder"
    mkdir -p "$folder"
    local found=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$work/prefix/bin/pelixar" --pagina "$folder" "$@" \
        >"$work/out" 2>"$work/err" </dev/null || found=$?
    [ "$found" -eq "$status" ] || fail "--pagina $*: exit status $found, not $status: $(cat "$work/err")"
    if [ "$content" = - ]; then
        [ ! -e "$folder/pelixar.html" ] || fail "--pagina $*: wrote a page"
        [ -s "$work/err" ] || fail "--pagina $*: said nothing on standard error"
        return
    fi
    [ "$(cat "$folder/pelixar.html" 2>/dev/null)" = "$(page_with "$content")" ] ||
        fail "--pagina $*: wrote"$'\n'"$(cat "$folder/pelixar.html" 2>/dev/null)"
    grep -q "^Scritta la pagina $folder/pelixar.html" "$work/out" || fail "--pagina $*: said $(cat "$work/out")"
}

case_of 0 ""
case_of 0 "autore=CLASSE%204B" --autore "CLASSE 4B"
case_of 0 "autore=CLASSE%204B&amp;voce=1&amp;scansione=1" --autore "CLASSE 4B" --voce --scansione
case_of 0 "voce=1" --voice
# The exercise the page starts at, as ?esercizio= names it.
case_of 0 "autore=CLASSE%204B&amp;esercizio=3&amp;voce=1" --esercizio 3 --autore "CLASSE 4B" --voce
case_of 2 - --esercizio 7
# A chosen scanning step and voice speed go into the page; the defaults need not.
case_of 0 "scansione=1&amp;passo=2000&amp;velocita=0.8" --scansione --passo 2000 --velocita 0,8
case_of 0 "scansione=1" --scansione --passo 1200 --velocita 1
# Characters of HTML and of the query are escaped; an accented capital takes
# its apostrophe, as --autore writes it.
case_of 0 "autore=A%26B%20%3C%22C%22%3E" --autore 'A&B <"C">'
case_of 0 "autore=SCUOLA%20DI%20CITTA%27" --autore "SCUOLA DI CITTÀ"
case_of 0 "autore=citt%C3%A0" --autore "città"
# A refused name writes nothing, as --autore refuses it.
case_of 2 - --autore "€"
case_of 2 - --autore "12345678901234567890123456789012"

# A folder that is not there: one line, exit status 1, nothing written.
found=0
"$work/prefix/bin/pelixar" --pagina "$work/nowhere" >/dev/null 2>"$work/err" </dev/null || found=$?
[ "$found" -eq 1 ] || fail "--pagina into a missing folder: exit status $found, not 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "--pagina into a missing folder said: $(cat "$work/err")"
[ "$(cat "$work/err")" = "pelixar: --pagina: non riesco a scrivere $work/nowhere/pelixar.html: la cartella o il file non c'è (No such file or directory)" ] ||
    fail "--pagina into a missing folder said: $(cat "$work/err")"
[ ! -e "$work/nowhere" ] || fail "--pagina made the missing folder"

# A program with no page beside it says so.
mkdir -p "$work/bare/bin"
cp "$pelixar" "$work/bare/bin/pelixar"
found=0
"$work/bare/bin/pelixar" --pagina "$work" >/dev/null 2>"$work/err" </dev/null || found=$?
[ "$found" -eq 1 ] || fail "--pagina without a page: exit status $found, not 1"
grep -q "non trovo la pagina pelixar.html" "$work/err" || fail "--pagina without a page said: $(cat "$work/err")"

# scripts/web's writer gives the same bytes as pelixar --pagina.
for settings in "autore=CLASSE 4B" "autore=A&B <\"C\">|voce=1" "autore=città|voce=1|scansione=1" \
    "esercizio=3|scansione=1|passo=2000|velocita=0,8"; do
    IFS='|' read -r -a pairs <<<"$settings"
    options=()
    for pair in "${pairs[@]}"; do
        case $pair in
        autore=*) options+=(--autore "${pair#autore=}") ;;
        esercizio=*) options+=(--esercizio "${pair#esercizio=}") ;;
        voce=1) options+=(--voce) ;;
        scansione=1) options+=(--scansione) ;;
        passo=*) options+=(--passo "${pair#passo=}") ;;
        velocita=*) options+=(--velocita "${pair#velocita=}") ;;
        esac
    done
    rm -rf "$work/usb" && mkdir -p "$work/usb"
    "$work/prefix/bin/pelixar" --pagina "$work/usb" "${options[@]}" >/dev/null 2>&1 </dev/null
    cp "$installed" "$work/by_script.html"
    "$page_settings" "$work/by_script.html" "${pairs[@]}" ||
        fail "pelixar-page-settings ${pairs[*]} failed"
    cmp -s "$work/usb/pelixar.html" "$work/by_script.html" ||
        fail "pelixar-page-settings ${pairs[*]} wrote"$'\n'"$(cat "$work/by_script.html")"$'\n'"and pelixar --pagina"$'\n'"$(cat "$work/usb/pelixar.html")"
done

[ "$failures" -eq 0 ] || exit 1
echo "pass: pelixar --pagina writes the page with its settings, and only them"

#!/usr/bin/env bash
# What `cmake --install` puts into a prefix, one check a call:
#   install_tree.sh BUILD PREFIX install   installs BUILD into a fresh PREFIX
#   install_tree.sh BUILD PREFIX files     PREFIX holds exactly the expected files
#   install_tree.sh BUILD PREFIX desktop   the desktop entry passes desktop-file-validate
#   install_tree.sh BUILD PREFIX metainfo  the AppStream metadata passes appstreamcli validate
#   install_tree.sh BUILD PREFIX manuals   the manual pages are compressed, format with no warning
#                                          and describe every option --help lists
#   install_tree.sh BUILD PREFIX icons     the icons are square PNGs of the board
set -euo pipefail
build=$1
prefix=$2
check=$3

# Every file of an installation, and nothing else.
expected_files="bin/pelixar
bin/pelixar-headless
share/applications/pelixar-servi.desktop
share/applications/pelixar.desktop
share/doc/pelixar/accessibilita.md
share/doc/pelixar/changelog.gz
share/doc/pelixar/copyright
share/doc/pelixar/guida.md
share/icons/hicolor/128x128/apps/pelixar.png
share/icons/hicolor/256x256/apps/pelixar.png
share/icons/hicolor/48x48/apps/pelixar.png
share/man/it/man6/pelixar.6.gz
share/man/man6/pelixar-headless.6.gz
share/man/man6/pelixar.6.gz
share/metainfo/invalid.pelixar.pelixar.metainfo.xml"
# A build with the web page installs it too, and tells lintian that it is
# not documentation.
if grep -qx 'PELIXAR_PAGE:BOOL=ON' "$build/CMakeCache.txt"; then
    site=$(sed -n 's/^PELIXAR_SITE_DIR:PATH=//p' "$build/CMakeCache.txt")
    site_files=$(cd "$site" && find . -type f | sed 's|^\./|share/pelixar/sito/|')
    expected_files=$(LC_ALL=C sort <<<"$expected_files"$'\n'"share/lintian/overrides/pelixar"$'\n'"share/pelixar/pelixar.html"$'\n'"$site_files")
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One colour channel (0 to 255) of one pixel of a PNG, as ImageMagick reads it.
channel() {
    local file=$1 x=$2 y=$3 name=$4
    convert "$file" -format "%[fx:round(255*p{$x,$y}.$name)]" info:
}

# The pixel as #RRGGBB.
pixel() {
    printf '#%02X%02X%02X' "$(channel "$1" "$2" "$3" r)" "$(channel "$1" "$2" "$3" g)" "$(channel "$1" "$2" "$3" b)"
}

case $check in
install)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    ;;
files)
    found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    [ "$found" = "$expected_files" ] || fail "the installation holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected_files"
    for program in pelixar pelixar-headless; do
        [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    done
    ;;
desktop)
    entry=$prefix/share/applications/pelixar.desktop
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    for key in 'Name' 'Name\[it\]' 'Comment' 'Comment\[it\]' 'Exec' 'Icon' 'Categories'; do
        grep -q "^$key=." "$entry" || fail "the desktop entry has no $key"
    done
    grep -qx 'Exec=pelixar' "$entry" || fail "the desktop entry does not start pelixar"
    grep -qx 'Icon=pelixar' "$entry" || fail "the desktop entry does not show the pelixar icon"
    grep -qx 'Categories=Education;Math;' "$entry" || fail "the desktop entry is not in Education and Math"
    # The entry that serves the page to the class's tablets.
    tablets=$prefix/share/applications/pelixar-servi.desktop
    report=$(desktop-file-validate "$tablets" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    grep -qx 'Name\[it\]=Pelixar per i tablet della classe' "$tablets" || fail "the tablets' entry is not named for them"
    grep -qx 'Exec=pelixar --servi --lan' "$tablets" || fail "the tablets' entry does not start pelixar --servi --lan"
    # The guide's copy of the entry for a class, made with its very command,
    # is valid too.
    copy=$(mktemp -d)/pelixar.desktop
    cp "$entry" "$copy"
    command=$(grep -o "sudo sed -i '[^']*'" "$(dirname "$0")/../../docs/guida.md" | head -n 1)
    [ -n "$command" ] || fail "the guide shows no sed command for the desktop entry"
    script=${command#sudo sed -i \'}
    sed -i "${script%\'}" "$copy"
    grep -qx 'Exec=pelixar --autore "CLASSE 4B"' "$copy" || fail "the guide's command leaves $(grep '^Exec=' "$copy")"
    report=$(desktop-file-validate "$copy" 2>&1) || fail "desktop-file-validate on the guide's copy: $report"
    [ -z "$report" ] || fail "desktop-file-validate on the guide's copy: $report"
    rm -r "$(dirname "$copy")"
    ;;
metainfo)
    metainfo=$prefix/share/metainfo/invalid.pelixar.pelixar.metainfo.xml
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
    # The one remark left: the identifier's top-level name "invalid" is, on
    # purpose, not a known one.
    remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v 'cid-maybe-not-rdns' || true)
    [ -z "$remarks" ] || fail "appstreamcli validate: $remarks"
    for element in '<name xml:lang="it">Pelixar Geometria piana</name>' \
        '<summary xml:lang="it">' '<content_rating type="oars-1.1"/>' \
        '<launchable type="desktop-id">pelixar.desktop</launchable>' '<project_license>GPL-3.0-or-later</project_license>'; do
        grep -qF "$element" "$metainfo" || fail "the metadata holds no $element"
    done
    [ -f "$prefix/share/applications/pelixar.desktop" ] || fail "the metadata launches a desktop entry that is not installed"
    # No homepage and no screenshot while their build settings are unset.
    ! grep -qE '<url|<screenshot' "$metainfo" || fail "the metadata names an address that was not set"
    # With both set (test addresses), each appears and the metadata still passes.
    with_addresses=$(mktemp -d)/pelixar.metainfo.xml
    cmake -DOUTPUT="$with_addresses" -DAPPSTREAM_ID=invalid.pelixar.pelixar -DVERSION=1.0.0 \
        -DRELEASE_DATE=2026-12-23 -DHOMEPAGE=https://scuola.example.org/pelixar \
        -DSCREENSHOTS=https://scuola.example.org/pelixar/docs/ -P "$(dirname "$0")/../../packaging/make_metainfo.cmake"
    grep -qF '<url type="homepage">https://scuola.example.org/pelixar</url>' "$with_addresses" ||
        fail "the homepage setting does not reach the metadata"
    [ "$(grep -c '<image type="source"' "$with_addresses")" -eq 3 ] || fail "the metadata does not show the three pictures"
    grep -qF 'https://scuola.example.org/pelixar/docs/title.png' "$with_addresses" ||
        fail "the screenshots are not at the folder's address"
    report=$(appstreamcli validate --no-net --pedantic "$with_addresses" 2>&1) ||
        fail "appstreamcli validate with the addresses set: $report"
    ;;
manuals)
    for page in man6/pelixar man6/pelixar-headless it/man6/pelixar; do
        file=$prefix/share/man/$page.6.gz
        gzip -t "$file" || fail "$page.6.gz is not gzip"
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null) ||
            fail "man cannot format $page.6: $warnings"
        [ -z "$warnings" ] || fail "man warns about $page.6:"$'\n'"$warnings"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$file" 2>/dev/null)
        grep -qE '^(NAME|NOME)' <<<"$text" || fail "$page.6 has no NAME section"
    done
    # The headless driver's page names each of its options.
    headless=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$prefix/share/man/man6/pelixar-headless.6.gz" 2>/dev/null)
    for option in --keys --png --raw --text --state --scale; do
        grep -q -- "$option" <<<"$headless" || fail "pelixar-headless.6 does not describe $option"
    done
    # Each page describes every option that the program's --help lists, by
    # each of its words (Italian and English).
    for page in man6/pelixar-headless:pelixar-headless man6/pelixar:pelixar it/man6/pelixar:pelixar; do
        file=$prefix/share/man/${page%%:*}.6.gz
        program=$prefix/bin/${page##*:}
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$file" 2>/dev/null)
        words=$("$program" --help | grep -oE -- '(^  |, )--[a-z]+' | grep -oE -- '--[a-z]+')
        [ -n "$words" ] || fail "${page##*:} --help lists no option"
        for word in $words; do
            grep -qE -- "(^| )$word( |,|$)" <<<"$text" || fail "${page%%:*}.6 does not describe $word, which --help lists"
        done
    done
    ;;
icons)
    for size in 48 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x$size/apps/pelixar.png
        [ "$(identify -format '%m %w %h' "$icon")" = "PNG $size $size" ] || fail "$icon is not a $size x $size PNG"
    done
    # In the 256-pixel icon each pixel shows 0.66 x 0.55 screen pixels of the
    # board, which stands from (10, 20) to (170, 148) with 4 pixels of margin
    # left and right. Each point below falls inside a single screen pixel.
    icon=$prefix/share/icons/hicolor/256x256/apps/pelixar.png
    while read -r x y colour what; do
        [ "$(pixel "$icon" "$x" "$y")" = "$colour" ] || fail "icon pixel ($x, $y), $what, is $(pixel "$icon" "$x" "$y"), not $colour"
    done <<'EOF'
59 40 #FF55FF the magenta grid line y = 36 at x = 45
203 26 #0000AA the blue inside of the cell at (140, 28)
188 110 #55FFFF the cyan cut x = 130 at y = 75
EOF
    ;;
*)
    fail "unknown check $check"
    ;;
esac

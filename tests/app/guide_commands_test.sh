#!/usr/bin/env bash
# The commands of the teacher's guide that a test machine can run, taken from
# the guide's own code blocks and run as written, with the places of a real
# installation moved into a folder of the test:
#   - the package list of its `su -c 'apt-get install ...'` line is the one
#     scripts/package installs (package_packages of scripts/lib/packages.sh),
#     and every package the guide installs is one Debian has;
#   - the copies of the desktop entry with the class name, for every user and
#     for one, into folders that do not exist yet, pass desktop-file-validate
#     and start the tutor with that name on the title screen; the copy for a
#     lesson on one exercise starts at that exercise;
#   - `pelixar --pagina` writes the page with the class name inside it;
#   - the screen picture and its conversion with ImageMagick, and, where the
#     headless driver has --schede, the worksheets, their conversion and the
#     worksheets of one exercise.
#
#   guide_commands_test.sh GUIDE PACKAGES_SH DESKTOP_ENTRY PELIXAR PELIXAR_HEADLESS WORK
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
guide=$1
packages_sh=$2
desktop_entry=$3
pelixar=$4
headless=$5
work=$6
rm -rf "$work"
mkdir -p "$work"

# The lines of the guide's shell code blocks.
shell_lines() {
    awk '/^ *```sh$/ { inside = 1; next } /^ *```$/ { inside = 0 } inside { sub(/^ +/, ""); print }' "$guide"
}

# guide_line PATTERN: the one shell line of the guide that matches PATTERN
# (an extended regular expression); fails unless there is exactly one.
guide_line() {
    local found
    found=$(shell_lines | grep -E -- "$1")
    if [ "$(grep -c . <<<"$found")" -ne 1 ]; then
        fail "the guide has $(grep -c . <<<"$found") shell lines matching $1, not one"
        return 1
    fi
    echo "$found"
}

# run_line LINE: runs a line of the guide in bash, in $work, with pelixar and
# pelixar-headless being the programs under test (found first on PATH).
mkdir -p "$work/bin"
programs() {
    printf '#!/bin/sh\nexec "%s" "$@"\n' "$1" >"$work/bin/pelixar"
    printf '#!/bin/sh\nexec "%s" "$@"\n' "$headless" >"$work/bin/pelixar-headless"
    chmod +x "$work/bin/pelixar" "$work/bin/pelixar-headless"
}
programs "$pelixar"
run_line() {
    echo "+ $1" >>"$work/commands.log"
    (cd "$work" && PATH="$work/bin:$PATH" bash -c "$1") >>"$work/commands.log" 2>&1
}

# --- The package list of the su -c line.
# shellcheck source=../../scripts/lib/packages.sh
source "$packages_sh"
if su_line=$(guide_line "^su -c 'apt-get install [a-z]"); then
    listed=$(sed -E "s/^su -c 'apt-get install (.*)'$/\1/" <<<"$su_line")
    [ "$listed" = "${package_packages[*]}" ] ||
        fail "the guide's su -c line installs"$'\n'"  $listed"$'\n'"and scripts/package"$'\n'"  ${package_packages[*]}"
fi
# The guide's own line, with its "${...}", is looked for as it is written.
# shellcheck disable=SC2016
grep -q 'ensure_packages "${package_packages\[@\]}"' "$(dirname "$packages_sh")/../package" ||
    fail "scripts/package does not install package_packages"
# Every package the guide installs by name is one Debian has (where apt has
# its lists of packages: a machine that never ran apt-get update knows only
# those installed).
if compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    for name in $(shell_lines | grep -v '\.deb' | sed -nE "s/^(sudo |su -c ')?apt-get install ([^']*)'?$/\2/p"); do
        apt-cache show "$name" >/dev/null 2>&1 || fail "the guide installs $name, which apt-cache does not know"
    done
else
    echo "apt has no lists of packages: the names the guide installs are not looked up"
fi

# --- The desktop entry with the class name: the lines for every user (sudo
# left out, the system's folders moved into $work) and those for one user
# (with HOME in $work), each into a folder that does not exist yet.
system=$work/usr/share/applications
mkdir -p "$system"
cp "$desktop_entry" "$system/pelixar.desktop"
moved() {
    sed -e 's/^sudo //' -e "s|/usr/local/share/applications|$work/usr/local/share/applications|g" \
        -e "s|/usr/share/applications|$system|g" -e "s|~/|$work/home/|g" <<<"$1"
}
# The guide writes "~/" and the line is looked for as it is written there.
# shellcheck disable=SC2088
for copy in "/usr/local/share/applications" "~/.local/share/applications"; do
    for step in "^(sudo )?mkdir -p $copy\$" "^(sudo )?cp /usr/share/applications/pelixar.desktop $copy/\$" \
        "^(sudo )?sed -i .* $copy/pelixar.desktop\$"; do
        line=$(guide_line "$step") || continue
        run_line "$(moved "$line")" || fail "the guide's line failed: $line (see $work/commands.log)"
    done
    entry=$(moved "$copy")/pelixar.desktop
    if [ ! -f "$entry" ]; then
        fail "the guide's lines made no copy of the desktop entry in $copy"
        continue
    fi
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $copy/pelixar.desktop: $report"
    [ -z "$report" ] || fail "desktop-file-validate $copy/pelixar.desktop says: $report"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [ "$exec_line" = 'pelixar --autore "CLASSE 4B"' ] || fail "the copy in $copy starts $exec_line"
    # The entry's command, run as the menu would (the window replaced by the
    # headless driver), shows the class name under AUTORE.
    title=$(eval "set -- ${exec_line#pelixar}; \"\$headless\" \"\$@\" --text" </dev/null)
    grep -q "CLASSE 4B" <<<"$(sed -n 12p <<<"$title")" || fail "the copy in $copy does not start with CLASSE 4B on row 12"
done

# --- The copy of the desktop entry for a lesson on one exercise, beside the
# one of always: its own name in the menu, and the tutor started at the
# exercise's demo question.
# The guide writes "~/" and the line is looked for as it is written there.
# shellcheck disable=SC2088
lesson_entry="~/.local/share/applications/pelixar-angoli.desktop"
for step in "^cp /usr/share/applications/pelixar.desktop $lesson_entry\$" "^sed -i .* $lesson_entry\$"; do
    line=$(guide_line "$step") || continue
    run_line "$(moved "$line")" || fail "the guide's line failed: $line (see $work/commands.log)"
done
entry=$(moved "$lesson_entry")
if [ -f "$entry" ]; then
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $lesson_entry: $report"
    [ -z "$report" ] || fail "desktop-file-validate $lesson_entry says: $report"
    [ "$(sed -n 's/^Name\[it\]=//p' "$entry")" = "Pelixar Geometria piana: angoli" ] ||
        fail "the lesson's entry is named $(sed -n 's/^Name\[it\]=//p' "$entry")"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    state=$(eval "set -- ${exec_line#pelixar}; \"\$headless\" \"\$@\" --text --state" </dev/null)
    if ! grep -q "^menu_choice=5$" <<<"$state" || ! grep -q "demo           (s/n)" <<<"$state"; then
        fail "the lesson's entry, $exec_line, does not start at the demo question of exercise 5"
    fi
else
    fail "the guide's lines made no copy of the desktop entry for a lesson"
fi

# --- pelixar --pagina, with a page where an installation keeps it.
if line=$(guide_line '^pelixar --pagina '); then
    prefix=$work/prefix
    mkdir -p "$prefix/bin" "$prefix/share/pelixar" "$work/chiavetta"
    cp "$pelixar" "$prefix/bin/pelixar"
    page='<!doctype html><html lang="it"><head><meta charset="utf-8">
<meta name="pelixar-settings" content="">
<script>/* the page */</script></head><body></body></html>'
    printf '%s\n' "$page" >"$prefix/share/pelixar/pelixar.html"
    usb_line=$(sed -E 's|/media/[^ ]+|chiavetta|' <<<"$line")
    programs "$prefix/bin/pelixar"
    run_line "$usb_line" || fail "the guide's line failed: $line (see $work/commands.log)"
    expected=${page/content=\"\"/content=\"autore=CLASSE%204B\"}
    [ "$(cat "$work/chiavetta/pelixar.html" 2>/dev/null)" = "$expected" ] ||
        fail "pelixar --pagina wrote"$'\n'"$(cat "$work/chiavetta/pelixar.html" 2>/dev/null)"$'\n'"instead of"$'\n'"$expected"
fi

# --- The screen picture and its conversion to the screen's proportions.
if line=$(guide_line '--stampa --png quadrato.png'); then
    run_line "$line" || fail "the guide's line failed: $line (see $work/commands.log)"
    if line=$(guide_line '^convert quadrato.png '); then
        run_line "$line" || fail "the guide's line failed: $line (see $work/commands.log)"
        size=$(identify -format '%wx%h' "$work/quadrato.png" 2>/dev/null)
        stretched=$(identify -format '%wx%h' "$work/quadrato-4x3.png" 2>/dev/null)
        [ "$size" = 960x600 ] || fail "quadrato.png measures $size, not 960x600"
        [ "$stretched" = 960x720 ] || fail "quadrato-4x3.png measures $stretched, not 960x720"
    fi
fi

# --- The worksheets and their conversion, where the headless driver has them.
if "$headless" --help | grep -q -- '--schede'; then
    if line=$(guide_line '^pelixar-headless --schede [^ ]+ --autore '); then
        run_line "$line" || fail "the guide's line failed: $line (see $work/commands.log)"
        pdf=$(grep -oE '[^ ]+\.pdf' <<<"$line" | head -n 1)
        pages=$(pdfinfo "$work/$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
        [ "${pages:-0}" -gt 1 ] || fail "$pdf has ${pages:-no} pages"
        pdfinfo "$work/$pdf" | grep -q 'Page size: *595.* x 841.*(A4)' || fail "$pdf is not A4"
        if line=$(guide_line '^pdftoppm '); then
            run_line "$line" || fail "the guide's line failed: $line (see $work/commands.log)"
            pictures=$(find "$work" -maxdepth 1 -name 'scheda*.png' | wc -l)
            [ "$pictures" -eq "$pages" ] || fail "pdftoppm made $pictures pictures of $pages pages"
        fi
        # One exercise's worksheets alone take fewer pages.
        if line=$(guide_line '^pelixar-headless --schede [^ ]+ --esercizio '); then
            run_line "$line" || fail "the guide's line failed: $line (see $work/commands.log)"
            pdf=$(grep -oE '[^ ]+\.pdf' <<<"$line" | head -n 1)
            alone=$(pdfinfo "$work/$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
            if [ "${alone:-0}" -lt 2 ] || [ "${alone:-0}" -ge "${pages:-0}" ]; then
                fail "$pdf has ${alone:-no} pages of the ${pages:-no} of all the worksheets"
            fi
        fi
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "--- the commands' output:" >&2
    cat "$work/commands.log" >&2 2>/dev/null
    exit 1
fi
echo "pass: the guide's commands run as written"

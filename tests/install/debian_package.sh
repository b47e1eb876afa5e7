#!/usr/bin/env bash
# The Debian package that CPack makes of a build, one check a call:
#   debian_package.sh BUILD OUT PREFIX make    packs BUILD into a fresh OUT, made by the maintainer below
#   debian_package.sh BUILD OUT PREFIX depends its control data names the libraries the programs use and the maintainer
#   debian_package.sh BUILD OUT PREFIX changelog its changelog is Debian's, of the package's version, signed by the maintainer
#   debian_package.sh BUILD OUT PREFIX lintian lintian finds nothing to say about it
#   debian_package.sh BUILD OUT PREFIX files   it holds the files of the installation in PREFIX, under /usr
#   debian_package.sh BUILD OUT PREFIX title   its pelixar, unpacked, shows the title screen under Xvfb
#   debian_package.sh BUILD OUT PREFIX purge   dpkg installs it into a root of its own and purges it,
#                                              leaving nothing behind
#   debian_package.sh BUILD OUT PREFIX serve   its pelixar-headless --servi, unpacked, serves the page
#                                              (the installed site where it holds one) with the settings
#   debian_package.sh BUILD OUT PREFIX qr      its pelixar --servi shows under Xvfb a QR code that reads
#                                              back as the address it prints
set -euo pipefail
build=$1
out=$2
prefix=$3
check=$4

# Whoever makes the package is its maintainer, named as Debian's tools read it.
export DEBFULLNAME="Maria Rossi"
export DEBEMAIL="maria.rossi@scuola.example.org"
maintainer="$DEBFULLNAME <$DEBEMAIL>"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A virtual display of that size, DISPLAY set to it, its server display_server.
# The server picks a free display itself and writes its number when ready, so
# tests that run at the same time cannot take the same one.
start_display() {
    rm -f "$out/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$1x24" 3>"$out/display" 2>"$out/xvfb.log" &
    display_server=$!
    for _ in $(seq 100); do
        [ -s "$out/display" ] && break
        sleep 0.1
    done
    [ -s "$out/display" ] || fail "Xvfb did not start; see $out/xvfb.log"
    DISPLAY=:$(cat "$out/display")
    export DISPLAY
}

# The package unpacked into OUT/unpacked.
unpack() {
    root=$out/unpacked
    rm -rf "$root"
    dpkg-deb --extract "$1" "$root"
}

# The installed site where the package holds one; otherwise a small site of
# the test's own, with the place for the page's settings.
site_to_serve() {
    if [ -f "$root/usr/share/pelixar/sito/index.html" ]; then
        return 0
    fi
    site=$out/site
    rm -rf "$site"
    mkdir -p "$site"
    printf '%s\n' '<!doctype html>' '<meta name="pelixar-settings" content="">' '<title>Pelixar</title>' >"$site/index.html"
    site_option=(--sito "$site")
}

# Starts a program of the package that serves and prints its address, into
# the variables server (its process) and address.
start_serving() {
    local printed=$out/served.txt
    rm -f "$printed"
    "$@" >"$printed" 2>"$out/server.log" &
    server=$!
    for _ in $(seq 100); do
        address=$(grep -o 'http://localhost:[0-9]*/' "$printed" | head -n 1 || true)
        [ -n "$address" ] && return 0
        sleep 0.1
    done
    cat "$out/server.log" >&2
    fail "$1 printed no address to open"
}

package() {
    local packages=("$out"/pelixar_*.deb)
    if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then
        fail "no single pelixar_*.deb in $out"
    fi
    echo "${packages[0]}"
}

case $check in
make)
    rm -rf "$out"
    mkdir -p "$out"
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
        cat "$out/cpack.log" >&2
        fail "cpack failed"
    }
    deb=$(package)
    # The project's version, with the git commit's date and time (UTC) and
    # hash after it where the build is of a git checkout, the time of the
    # newest file of the sources and "src" where it is not.
    project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    version=$(dpkg-deb --field "$deb" Version)
    [ "$(basename "$deb")" = "pelixar_${version}_$(dpkg --print-architecture).deb" ] ||
        fail "the package is called $(basename "$deb")"
    source_folder=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    if git -C "$source_folder" rev-parse --git-dir >/dev/null 2>&1; then
        commit=$(TZ=UTC0 git -C "$source_folder" log -1 --date=format-local:%Y%m%d.%H%M%S --format=%cd.%h)
        [ "$version" = "$project+git$commit" ] || fail "the package's version is $version, not $project+git$commit"
        dpkg --compare-versions "$version" gt "$project" || fail "$version is not newer than $project"
    else
        # Sources without git: the time of their newest file, and "src".
        [[ $version =~ ^$project\+git[0-9]{8}\.[0-9]{6}\.src$ ]] ||
            fail "the package's version is $version, not $project+gitDATE.TIME.src"
    fi
    ;;
depends)
    deb=$(package)
    depends=$(dpkg-deb --field "$deb" Depends)
    echo "Depends: $depends"
    for library in libc6 libstdc++6 libgcc-s1 libsdl2-2.0-0 zlib1g libespeak-ng1 espeak-ng-data libmicrohttpd12 \
        libqrencode4; do
        sed 's/([^)]*)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ' | grep -qxF "$library" ||
            fail "Depends does not name $library"
    done
    [ "$(dpkg-deb --field "$deb" Package)" = pelixar ] || fail "the package is not called pelixar"
    [ "$(dpkg-deb --field "$deb" Maintainer)" = "$maintainer" ] ||
        fail "the package's maintainer is $(dpkg-deb --field "$deb" Maintainer), not $maintainer"
    ;;
changelog)
    deb=$(package)
    changelog=$out/changelog
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/pelixar/changelog.gz | gzip -d >"$changelog" ||
        fail "the package holds no share/doc/pelixar/changelog.gz"
    version=$(dpkg-parsechangelog -l "$changelog" -S Version) || fail "dpkg-parsechangelog cannot read the changelog"
    [ "$version" = "$(dpkg-deb --field "$deb" Version)" ] ||
        fail "the changelog's last entry is $version, the package $(dpkg-deb --field "$deb" Version)"
    [ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$maintainer" ] ||
        fail "the changelog is signed by $(dpkg-parsechangelog -l "$changelog" -S Maintainer), not $maintainer"
    ;;
lintian)
    deb=$(package)
    # Informational and pedantic tags too; a tag the packaging explains is
    # reported as overridden (O:) and counts as said.
    report=$(lintian --info --display-info --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)
    tags=$(grep -E '^[EWIPX]: ' <<<"$report" || true)
    [ -z "$tags" ] || fail "lintian reports"$'\n'"$tags"
    ;;
files)
    deb=$(package)
    packed=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
    installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
    [ "$packed" = "$installed" ] || fail "the package holds"$'\n'"$packed"$'\n'"and the installation"$'\n'"$installed"
    ;;
title)
    deb=$(package)
    unpack "$deb"
    shot=$out/title.png
    rm -f "$shot"
    start_display 800x600
    trap 'kill "${tutor:-}" "$display_server" 2>/dev/null || true' EXIT
    "$root/usr/bin/pelixar" </dev/null 2>"$out/pelixar.log" &
    tutor=$!
    # The window fills the 800 x 600 screen, each surface pixel 2.5 x 3 screen
    # pixels; the screenshot is taken once the magenta title box shows.
    for _ in $(seq 50); do
        sleep 0.2
        if import -window root "$shot" 2>/dev/null &&
            [ "$(convert "$shot" -format "%[hex:p{151,46}]" info:)" = FF55FF ]; then
            break
        fi
    done
    while read -r x y colour what; do
        found=$(convert "$shot" -format "%[hex:p{$x,$y}]" info:)
        [ "$found" = "$colour" ] || fail "the screen shows $found at ($x, $y), $what, not $colour; see $shot"
    done <<'EOF'
151 46 FF55FF the magenta box of the title, at surface pixel (60, 15)
139 295 55FFFF the cyan box of the author line, at (55, 98)
51 181 0000AA the blue background, at (20, 60)
EOF
    grep -q '#FFFFFF' <<<"$(convert "$shot" -format %c histogram:info:-)" || fail "the screen shows no white text"
    ;;
purge)
    deb=$(package)
    # A root of its own with an empty package database; the libraries the
    # package depends on are the machine's, not that root's.
    root=$out/dpkg-root
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    in_root=(dpkg "--root=$root" --force-depends --force-not-root --force-script-chrootless)
    "${in_root[@]}" --install "$deb" >"$out/dpkg.log" 2>&1 || {
        cat "$out/dpkg.log" >&2
        fail "dpkg could not install the package"
    }
    [ "$(dpkg "--root=$root" --status pelixar | sed -n 's/^Status: //p')" = "install ok installed" ] ||
        fail "dpkg does not list the package as installed"
    [ -x "$root/usr/bin/pelixar" ] || fail "the installed root has no usr/bin/pelixar"
    "${in_root[@]}" --purge pelixar >>"$out/dpkg.log" 2>&1 || {
        cat "$out/dpkg.log" >&2
        fail "dpkg could not purge the package"
    }
    left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*')
    [ -z "$left" ] || fail "purging the package left"$'\n'"$left"
    if dpkg "--root=$root" --status pelixar >/dev/null 2>&1; then
        fail "dpkg still knows the package after purging it"
    fi
    ;;
serve)
    unpack "$(package)"
    site_option=()
    site_to_serve
    trap 'kill "${server:-}" 2>/dev/null || true' EXIT
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    start_serving "$root/usr/bin/pelixar-headless" --servi --porta "$port" "${site_option[@]}" --autore "CLASSE 4B" --voce
    page=$(python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' "$address")
    grep -qF '<meta name="pelixar-settings" content="autore=CLASSE%204B&amp;voce=1">' <<<"$page" ||
        fail "the page served from $address holds no settings"
    # The installed site in a tablet's viewport: the title screen's magenta
    # and cyan boxes show, drawn by the page's own WebAssembly.
    if [ ${#site_option[@]} -eq 0 ] && command -v chromium >/dev/null; then
        shot=$out/tablet.png
        rm -f "$shot"
        timeout 60 chromium --headless=new --no-sandbox --disable-gpu --window-size=800,1280 \
            --virtual-time-budget=5000 --screenshot="$shot" "$address" >/dev/null 2>&1 || true
        colours=$(convert "$shot" -format %c histogram:info:- 2>/dev/null || true)
        for colour in '#FF55FF' '#55FFFF'; do
            grep -q "$colour" <<<"$colours" ||
                fail "the page served from the package shows no title screen ($colour) in a tablet's viewport; see $shot"
        done
    fi
    kill "$server"
    wait "$server" || fail "the server did not end cleanly at SIGTERM"
    ;;
qr)
    unpack "$(package)"
    site_option=()
    site_to_serve
    shot=$out/qr.png
    rm -f "$shot"
    start_display 1280x1024
    trap 'kill "${server:-}" "$display_server" 2>/dev/null || true' EXIT
    start_serving "$root/usr/bin/pelixar" --servi "${site_option[@]}"
    read_back=""
    for _ in $(seq 50); do
        sleep 0.2
        if import -window root "$shot" 2>/dev/null; then
            read_back=$(zbarimg --quiet --raw "$shot" 2>/dev/null || true)
            [ -n "$read_back" ] && break
        fi
    done
    [ "$read_back" = "$address" ] || fail "the window's QR code reads '$read_back', not $address; see $shot"
    kill "$server"
    wait "$server" || fail "pelixar --servi did not end cleanly at SIGTERM"
    ;;
*)
    fail "unknown check $check"
    ;;
esac

# Installs the Debian packages that are missing, with apt-get (through sudo when
# not root). Sourced by the scripts in this folder.
# shellcheck shell=bash

# The line that runs COMMAND as root on this computer, for a teacher to type:
# COMMAND itself for root, through sudo where it is installed, and through
# su -c, with root's password, where it is not (a Debian installed with a
# root password has no sudo).
as_root_line() {
    if [ "$(id -u)" -eq 0 ]; then
        echo "$1"
    elif command -v sudo >/dev/null; then
        echo "sudo $1"
    else
        echo "su -c '$1'"
    fi
}

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installo / Installing: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            cat >&2 <<MESSAGE
Mancano dei pacchetti e sudo non c'è: installarli come amministratore (root) con
    $(as_root_line "apt-get install ${missing[*]}")
e poi dare di nuovo questo comando.
(Packages are missing and sudo is not installed: install them as root with the line above.)
MESSAGE
            exit 1
        fi
        as_root=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q </dev/null
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# What building the tutor needs; the window's voice is espeak-ng's library,
# with its Italian voice in espeak-ng-data, and keeps ALSA's own messages off
# the terminal through libasound2-dev; the worksheets are drawn with cairo in
# the DejaVu typeface; the class server is libmicrohttpd, and the QR codes of
# its addresses libqrencode.
build_packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev zlib1g-dev libespeak-ng-dev espeak-ng-data
    libasound2-dev libcairo2-dev fonts-dejavu-core libmicrohttpd-dev libqrencode-dev)
# What the tests need besides: GoogleTest, a virtual X display to type at and
# take pictures of (with key repeat switched on by xset, and a core font for
# SDL's message boxes, which a bare X server lacks, and xwininfo to find
# them), the checks of the desktop entry, the AppStream metadata, the manual
# pages and the Debian package (lintian), the static analysis, the
# worksheets' pages read back (poppler-utils), the faults injected into the
# driver's writes (strace), Python for the class server's tests, zbarimg
# (zbar-tools), which reads the QR codes of its window back, and the screen
# reader that reads the page in Chromium, with its accessibility bus and a
# session bus of its own (orca, at-spi2-core, dbus) and the Italian locale's
# sources (locales).
# shellcheck disable=SC2034 # read by the scripts that source this file
test_packages=(googletest libgtest-dev xvfb xauth xdotool imagemagick x11-apps x11-xserver-utils
    desktop-file-utils appstream lintian man-db groff-base dpkg-dev file clang-format clang-tidy
    poppler-utils strace xfonts-base x11-utils python3 zbar-tools orca at-spi2-core dbus locales)
# What the browser build needs (besides a native compiler and zlib, for the
# icons it draws with the headless driver, binaryen, whose optimiser shrinks
# the WebAssembly once more, and python3 and zopfli, which write the one-file
# page), and what its test needs.
web_packages=(emscripten binaryen zopfli python3)
# What making the Debian package needs besides: dpkg-shlibdeps (dpkg-dev) and
# file compute its dependencies, and the web page it carries is built with
# emscripten (web_packages). The teacher's guide gives this list to
# install with su -c where sudo is missing; a test holds the two together.
# shellcheck disable=SC2034 # read by the scripts that source this file
package_packages=("${build_packages[@]}" dpkg-dev file "${web_packages[@]}")
# Node.js, and npm, which Debian packs apart from it (a Node.js that brings its
# own npm conflicts with that package, so it is asked for only when npm is
# missing): the browser test and the check of the JavaScript take their npm
# packages with it.
node_packages=(nodejs)
if ! command -v npm >/dev/null; then
    node_packages+=(npm)
fi
# The browser test drives Chromium from Node.js.
# shellcheck disable=SC2034 # read by the scripts that source this file
browser_test_packages=(chromium "${node_packages[@]}")

build_jobs() {
    nproc 2>/dev/null || echo 2
}

# fresh_build_folder FOLDER: removes FOLDER when CMake made it for another
# place (a folder copied from another computer, or the project moved), which
# CMake would refuse to build in; it is made again from nothing.
fresh_build_folder() {
    local folder=$1 cache=$1/CMakeCache.txt
    [ -f "$cache" ] || return 0
    local made_in made_for
    made_in=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$cache")
    made_for=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    if [ "$made_in" != "$(cd "$folder" && pwd -P)" ] || [ "$made_for" != "$(pwd -P)" ]; then
        echo "La cartella $folder è stata preparata altrove: la rifaccio da capo."
        echo "($folder was made elsewhere: building it again from the start.)"
        rm -rf "$folder"
    fi
}

# build_web_page [CMAKE_SETTING...]: builds the web page into build-web/ by
# the web preset, with those settings, in a build folder made here.
build_web_page() {
    fresh_build_folder build-web-cmake
    cmake --preset web "$@" >/dev/null
    cmake --build --preset web -j "$(build_jobs)"
}

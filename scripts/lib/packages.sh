# Installs the Debian packages that are missing, with apt-get (through sudo when
# not root). Sourced by the scripts in this folder.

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
    echo "Installing: ${missing[*]}"
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q </dev/null
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# What building the tutor needs; the window's voice is espeak-ng's library,
# with its Italian voice in espeak-ng-data.
build_packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev zlib1g-dev libespeak-ng-dev espeak-ng-data)
# What the tests need besides: GoogleTest, a virtual X display to type at and
# take pictures of (with key repeat switched on by xset), the checks of the
# desktop entry, the AppStream metadata, the manual pages and the Debian
# package (lintian), and the static analysis.
test_packages=(googletest libgtest-dev xvfb xauth xdotool imagemagick x11-apps x11-xserver-utils
    desktop-file-utils appstream lintian man-db groff-base dpkg-dev file clang-format clang-tidy)
# What the browser build needs (besides a native compiler and zlib, for the
# icons it draws with the headless driver, binaryen, whose optimiser shrinks
# the WebAssembly once more, and python3 and zopfli, which write the one-file
# page), and what its test needs.
web_packages=(emscripten binaryen zopfli python3)
# The browser test drives Chromium from Node.js and takes its npm packages
# with npm, which Debian packs apart from Node.js (a Node.js that brings its own
# npm conflicts with that package, so it is asked for only when npm is missing).
browser_test_packages=(chromium nodejs)
if ! command -v npm >/dev/null; then
    browser_test_packages+=(npm)
fi

build_jobs() {
    nproc 2>/dev/null || echo 2
}

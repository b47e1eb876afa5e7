#!/usr/bin/env bash
# The scripts' build folders: one that CMake made for another place (a folder
# copied from another computer) is removed so that it is made again, and says
# so in Italian; one made here stays, and so does a folder with no cache.
#
#   build_folder_test.sh PACKAGES_SH WORK
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
packages_sh=$1
work=$2
rm -rf "$work"
mkdir -p "$work/source"

# shellcheck source=../../scripts/lib/packages.sh
source "$packages_sh"
cd "$work/source" || exit 1
here=$(pwd -P)

# folder NAME CACHE_DIR SOURCE_DIR: a build folder with a cache made in
# CACHE_DIR for SOURCE_DIR.
folder() {
    mkdir -p "$1"
    printf 'CMAKE_CACHEFILE_DIR:INTERNAL=%s\nCMAKE_HOME_DIRECTORY:INTERNAL=%s\n' "$2" "$3" >"$1/CMakeCache.txt"
}

# case NAME CACHE_DIR SOURCE_DIR KEPT
while read -r name cache_dir source_dir kept; do
    folder "$name" "${cache_dir//HERE/$here}" "${source_dir//HERE/$here}"
    said=$(fresh_build_folder "$name")
    if [ "$kept" = yes ]; then
        [ -f "$name/CMakeCache.txt" ] || fail "$name: a folder made here was removed"
        [ -z "$said" ] || fail "$name: said \"$said\" of a folder made here"
    else
        [ ! -e "$name" ] || fail "$name: a folder made elsewhere stayed"
        grep -q "^La cartella $name è stata preparata altrove: la rifaccio da capo.$" <<<"$said" ||
            fail "$name: said \"$said\""
    fi
done <<'EOF_CASES'
build-here HERE/build-here HERE yes
build-copied /home/other/pelixar/build-copied /home/other/pelixar no
build-moved HERE/build-moved /home/other/pelixar no
EOF_CASES

mkdir -p build-empty
fresh_build_folder build-empty
[ -d build-empty ] || fail "a folder with no cache was removed"

[ "$failures" -eq 0 ] || exit 1
echo "pass: folders made elsewhere are made again, those made here stay"

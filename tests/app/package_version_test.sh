#!/usr/bin/env bash
# The package's version, one scheme for sources with and without git: the
# project's version, "+git", the time (UTC) of the commit or of the newest
# file of the sources, then the commit's short hash or "src". The newer
# sources sort after the older, whichever has git, and after the plain
# version of an older package; the build folders and the tests' npm packages
# are not sources.
#   package_version_test.sh PACKAGE_VERSION_CMAKE SOURCE_DIR WORK
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
module=$1
source_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work/sources/src" "$work/sources/build-release" "$work/sources/tests/web/node_modules/x"

version_of() {
    cmake -DSOURCE_DIR="$1" -DPROJECT_VERSION=1.0.0 -P "$module" 2>&1
}

# Sources without git (inside this checkout's build folder, which is not
# their own repository): the time of the newest source file.
touch -d "2026-12-20 10:00:00 UTC" "$work/sources/CMakeLists.txt"
touch -d "2026-12-24 09:04:35 UTC" "$work/sources/src/main.cpp"
touch -d "2027-01-01 00:00:00 UTC" "$work/sources/build-release/pelixar" "$work/sources/tests/web/node_modules/x/a.js"
found=$(version_of "$work/sources")
[ "$found" = "1.0.0+git20261224.090435.src" ] || fail "sources without git: $found"

# A git checkout of the project: its commit's time and hash.
commit=$(TZ=UTC0 git -C "$source_dir" log -1 --date=format-local:%Y%m%d.%H%M%S --format=%cd.%h)
found=$(version_of "$source_dir")
[ "$found" = "1.0.0+git$commit" ] || fail "the git checkout: $found, not 1.0.0+git$commit"

# How dpkg sorts them: by the time, whichever has git.
while read -r older newer; do
    dpkg --compare-versions "$older" lt "$newer" || fail "dpkg does not sort $older before $newer"
done <<'EOF_ORDER'
1.0.0 1.0.0+git20261224.090435.src
1.0.0 1.0.0+git20261224.090435.36c61da
1.0.0+git20261224.083015.36c61da 1.0.0+git20261224.090435.src
1.0.0+git20261224.090435.src 1.0.0+git20261224.090436.36c61da
1.0.0+git20261224.090435.src 1.0.0+git20261225.000000.abc1234
EOF_ORDER

[ "$failures" -eq 0 ] || exit 1
echo "pass: the package's version sorts by the sources' time, with git or without"

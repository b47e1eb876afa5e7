#!/usr/bin/env bash
# The install line scripts/package ends with, one row a computer: root types
# the command itself, a user where sudo is installed types it after sudo, and
# a user of a Debian without sudo gives it to su -c, with root's password.
#   install_line_test.sh PACKAGES_SH WORK
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
packages_sh=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
# shellcheck source=../../scripts/lib/packages.sh
source "$packages_sh"
# The script's own line, with its "$package", is looked for as it is written.
# shellcheck disable=SC2016
grep -q 'as_root_line "apt-get install ./$package"' "$(dirname "$packages_sh")/../package" ||
    fail "scripts/package does not end with as_root_line's install line"

# line_on USER_ID SUDO: as_root_line on a computer where id -u says USER_ID
# and sudo is there (yes) or not (no); nothing else is on the PATH.
line_on() {
    printf '#!/bin/sh\necho %s\n' "$1" >"$work/bin/id"
    rm -f "$work/bin/sudo"
    if [ "$2" = yes ]; then
        printf '#!/bin/sh\n' >"$work/bin/sudo"
    fi
    chmod +x "$work/bin/"*
    PATH=$work/bin as_root_line "apt-get install ./build-pkg-deb/pelixar_1.0.0_amd64.deb"
}

while IFS='|' read -r user sudo expected; do
    found=$(line_on "$user" "$sudo")
    [ "$found" = "$expected" ] || fail "id -u $user, sudo $sudo: \"$found\", not \"$expected\""
done <<'EOF_CASES'
0|yes|apt-get install ./build-pkg-deb/pelixar_1.0.0_amd64.deb
0|no|apt-get install ./build-pkg-deb/pelixar_1.0.0_amd64.deb
1000|yes|sudo apt-get install ./build-pkg-deb/pelixar_1.0.0_amd64.deb
1000|no|su -c 'apt-get install ./build-pkg-deb/pelixar_1.0.0_amd64.deb'
EOF_CASES

[ "$failures" -eq 0 ] || exit 1
echo "pass: the install line works on the computer it is printed on"

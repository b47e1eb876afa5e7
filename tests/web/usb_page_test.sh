#!/usr/bin/env bash
# Builds the web page, installs it with the program PELIXAR where an
# installation keeps them (bin/pelixar, share/pelixar/pelixar.html), lets that
# program write the page for a USB stick with a class name, and opens the file
# in Chromium (usb_page.test.mjs).
#
#   usb_page_test.sh PELIXAR PELIXAR_HEADLESS
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
pelixar=$1
headless=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$top/scripts/web" >/dev/null
mkdir -p "$work/prefix/bin" "$work/prefix/share/pelixar" "$work/usb"
cp "$pelixar" "$work/prefix/bin/pelixar"
cp "$top/build-web/pelixar.html" "$work/prefix/share/pelixar/pelixar.html"
author="CLASSE 4B"
"$work/prefix/bin/pelixar" --pagina "$work/usb" --autore "$author"

cd "$top/tests/web"
if [ ! -d node_modules/playwright-core ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
PELIXAR_HEADLESS="$headless" PELIXAR_USB_PAGE="$work/usb/pelixar.html" PELIXAR_USB_AUTHOR="$author" \
    node --test usb_page.test.mjs </dev/null

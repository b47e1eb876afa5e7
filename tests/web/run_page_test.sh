#!/usr/bin/env bash
# Builds the web page, installs the browser tests' npm packages when they are
# missing, and runs the tests against the headless driver given as $1.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
headless=$1

"$top/scripts/web" >/dev/null
cd "$top/tests/web"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/axe-core ] || [ ! -d node_modules/lighthouse ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
PELIXAR_HEADLESS="$headless" exec node --test page.test.mjs panel.test.mjs access.test.mjs site.test.mjs start_up.test.mjs screen_reader.test.mjs voice.test.mjs keyboard.test.mjs recorded.test.mjs figures.test.mjs lighthouse.test.mjs </dev/null

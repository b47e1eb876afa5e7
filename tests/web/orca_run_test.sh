#!/usr/bin/env bash
# Builds the web page and has Orca read it through the first exercise
# (orca_run.py), against the headless driver given as $1.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/scripts/web" >/dev/null
exec python3 "$top/tests/web/orca_run.py" "$1" "$top/build-web"

#!/usr/bin/env python3
"""Fails the web build when the page grows past its budget.

    check_budget.py SITE

The one-file page, pelixar.html, opens from a USB stick and is what a class
takes over a school's network; the lesson's WebAssembly is most of it. Their
budgets, in bytes (1 KB = 1,000 bytes), stand in BUDGETS.
"""

import gzip
import sys
from pathlib import Path

BUDGETS = (
    ("pelixar.html", "raw", 150_000),
    ("pelixar.html", "gzipped", 90_000),
    ("pelixar-core.wasm", "raw", 160_000),
)


def size(path, form):
    data = path.read_bytes()
    return len(gzip.compress(data, 9, mtime=0)) if form == "gzipped" else len(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_budget.py SITE")
    site = Path(sys.argv[1])
    over = []
    for name, form, budget in BUDGETS:
        measured = size(site / name, form)
        print(f"{name} {form}: {measured:,} bytes of {budget:,}")
        if measured > budget:
            over.append(f"{name} {form} is {measured:,} bytes, over its budget of {budget:,}")
    if over:
        sys.exit("check_budget.py: " + "; ".join(over))


if __name__ == "__main__":
    main()

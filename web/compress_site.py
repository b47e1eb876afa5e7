#!/usr/bin/env python3
"""Writes FILE.gz beside each file of the web page's site folder that gzip makes smaller.

    compress_site.py SITE

The class server (pelixar --servi) sends FILE.gz to a browser that
takes gzip, and only while FILE.gz has the same modification time as FILE (and
holds FILE's length): each one is given FILE's time, so a FILE changed since is
sent as it is until the next build writes its FILE.gz again. Each FILE.gz is
written whole (finish_site.write_whole), so that a request never gets one half
written. A FILE.gz whose FILE is gone is removed, and so is a temporary file
left by a run that stopped halfway.
"""

import gzip
import os
import sys
from pathlib import Path

from finish_site import write_whole

COMPRESSED_TYPES = (".html", ".js", ".mjs", ".css", ".wasm", ".webmanifest", ".json", ".svg", ".txt")


def read_steady(path):
    """The file's bytes and its status, taken when the file did not change during the read."""
    for _ in range(10):
        before = path.stat()
        data = path.read_bytes()
        after = path.stat()
        if (before.st_mtime_ns, before.st_size, before.st_ino) == (after.st_mtime_ns, after.st_size, after.st_ino):
            return data, after
    sys.exit(f"compress_site.py: {path} keeps changing while it is read")


def write_compressed(path):
    target = path.with_name(path.name + ".gz")
    data, status = read_steady(path)
    # No name and no time in the gzip header: the same file always gives the same bytes.
    compressed = gzip.compress(data, 9, mtime=0)
    if len(compressed) >= len(data):
        target.unlink(missing_ok=True)
        return
    if target.is_file() and not target.is_symlink() and target.read_bytes() == compressed:
        # Written from the same bytes by an earlier build: only its time may be older.
        os.utime(target, ns=(status.st_atime_ns, status.st_mtime_ns))
        return
    write_whole(target, compressed, like=status)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: compress_site.py SITE")
    site = Path(sys.argv[1])
    for path in sorted(site.iterdir()):
        if path.is_symlink() or not path.is_file():
            continue
        if path.suffix == ".gz":
            original = path.with_suffix("")
            if not original.is_file() or original.suffix not in COMPRESSED_TYPES:
                path.unlink()
        elif path.suffix in COMPRESSED_TYPES and not path.name.startswith("."):
            write_compressed(path)


if __name__ == "__main__":
    main()

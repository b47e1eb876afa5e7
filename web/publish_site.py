#!/usr/bin/env python3
"""Puts a finished build of the web page in place of the served site folder, whole.

    publish_site.py STAGE SITE

The build writes its files into STAGE (emcc and wasm-opt write theirs in
place, a piece at a time), so that SITE, the folder a server serves, never
holds a half-written file nor the files of two builds side by side: each
publication prepares the whole new folder beside SITE (SITE.new) and exchanges
the two in one rename (renameat2 with RENAME_EXCHANGE; where the file system
lacks it, SITE is renamed away and SITE.new renamed in at once after it), then
removes the older one.

A page being loaded while the folder changes still gets the files of the build
its index.html came from: the served index.html loads its scripts, its style
and the lesson's WebAssembly from v/VERSION/ (the version the service worker
names, made from the files' contents), and SITE keeps the folders of the
previous builds there too, the most recent KEPT_VERSIONS in all. SITE's other
files stay where they were, at its top, for the tools that read them.

A STAGE already published, whose files SITE still holds as they were
published, is left as it is.
"""

import ctypes
import errno
import os
import shutil
import sys
from pathlib import Path

from compress_site import write_compressed
from finish_site import VERSIONED_FILES, VERSIONS_FOLDER, site_version, write_whole

KEPT_VERSIONS = 4
PAGE = "index.html"
AT_FDCWD = -100
RENAME_EXCHANGE = 2


def top_files(folder):
    return sorted(p.name for p in folder.iterdir() if p.is_file() and not p.name.startswith("."))


def published_already(stage, site, version):
    """Whether SITE holds STAGE's version and, but for the page it rewrites, STAGE's files
    with their sizes and times (a file changed in SITE since, as scripts/web's settings
    change pelixar.html, is written again)."""
    if not (site / VERSIONS_FOLDER / version).is_dir():
        return False
    for name in top_files(stage):
        if name in (PAGE, PAGE + ".gz"):
            continue
        ours, theirs = stage / name, site / name
        if not theirs.is_file():
            return False
        a, b = ours.stat(), theirs.stat()
        if (a.st_size, a.st_mtime_ns) != (b.st_size, b.st_mtime_ns):
            return False
    return True


def served_page(text, version):
    """The page with the files of its version named in their folder."""
    for name in VERSIONED_FILES:
        old = f'="{name}"'
        if old not in text:
            sys.exit(f"publish_site.py: the page should name {name}")
        text = text.replace(old, f'="{VERSIONS_FOLDER}/{version}/{name}"')
    return text


def copy_version(stage, folder):
    folder.mkdir(parents=True)
    for name in VERSIONED_FILES:
        for copied in (name, name + ".gz"):
            if (stage / copied).is_file():
                shutil.copy2(stage / copied, folder / copied)


def previous_versions(site, version):
    """SITE's folders of earlier builds, the most recent first."""
    versions = site / VERSIONS_FOLDER
    if not versions.is_dir():
        return []
    folders = [p for p in versions.iterdir() if p.is_dir() and not p.is_symlink() and p.name != version]
    return sorted(folders, key=lambda p: p.stat().st_mtime_ns, reverse=True)


def prepare(stage, site, new, version):
    shutil.rmtree(new, ignore_errors=True)
    # Copied with their times, which the class server compares with each FILE.gz's.
    shutil.copytree(stage, new, ignore=lambda folder, names: [n for n in names if n.startswith(".")])
    copy_version(stage, new / VERSIONS_FOLDER / version)
    for older in previous_versions(site, version)[: KEPT_VERSIONS - 1]:
        shutil.copytree(older, new / VERSIONS_FOLDER / older.name)
    page = served_page((stage / PAGE).read_text("utf-8"), version)
    write_whole(new / PAGE, page.encode("utf-8"))
    write_compressed(new / PAGE)


def exchange(new, site):
    """Puts new in site's place; what was site is then at new. False where there was no site."""
    if not site.exists():
        os.rename(new, site)
        return False
    libc = ctypes.CDLL(None, use_errno=True)
    renameat2 = getattr(libc, "renameat2", None)
    if renameat2 is not None:
        renameat2.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_uint]
        if renameat2(AT_FDCWD, os.fsencode(new), AT_FDCWD, os.fsencode(site), RENAME_EXCHANGE) == 0:
            return True
        code = ctypes.get_errno()
        if code not in (errno.ENOSYS, errno.EINVAL, errno.EOPNOTSUPP):
            raise OSError(code, os.strerror(code), str(site))
    # Two renames, one right after the other: for that moment SITE is missing.
    away = site.with_name(site.name + ".old")
    shutil.rmtree(away, ignore_errors=True)
    os.rename(site, away)
    os.rename(new, site)
    os.rename(away, new)
    return True


def publish(stage, site):
    version = site_version(stage)
    if site.is_dir() and published_already(stage, site, version):
        return False
    new = site.with_name(site.name + ".new")
    prepare(stage, site, new, version)
    if exchange(new, site):
        shutil.rmtree(new)
    return True


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: publish_site.py STAGE SITE")
    publish(Path(sys.argv[1]), Path(sys.argv[2]).absolute())


if __name__ == "__main__":
    main()

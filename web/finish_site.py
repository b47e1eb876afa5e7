#!/usr/bin/env python3
"""Finishes the web page's site folder once the lesson is compiled into it.

    finish_site.py SITE SERVICE_WORKER_TEMPLATE

Writes into SITE:
- service-worker.js, from the template, with the list of the site's files and
  a version made from their contents, so that every build that changes a file
  is a new cache and no older page stays in use;
- pelixar.html, the whole page in one file that opens from a USB stick with a
  double click (a page opened from a file may fetch nothing): the style and the
  scripts inline, and the WebAssembly gzipped and in base64 inside it. The
  manifest and the service worker, which need a server, are left out of it.
"""

import base64
import gzip
import hashlib
import json
import re
import sys
from pathlib import Path

SINGLE_FILE = "pelixar.html"
SERVICE_WORKER = "service-worker.js"


def site_files(site):
    """The files the service worker keeps: all the site holds but itself and the one-file page."""
    names = [p.name for p in site.iterdir() if p.is_file() and p.name not in (SINGLE_FILE, SERVICE_WORKER)]
    return sorted(n for n in names if not n.endswith(".gz"))


def write_if_changed(path, text):
    """Rewrites path only when its text changes, so that its time stamp tells the truth."""
    data = text.encode("utf-8")
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def service_worker(site, template):
    names = site_files(site)
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode("utf-8") + b"\0" + (site / name).read_bytes())
    text = template.read_text("utf-8")
    text = text.replace("@PELIXAR_SITE_VERSION@", digest.hexdigest()[:16])
    text = text.replace("@PELIXAR_SITE_FILES@", json.dumps(names))
    write_if_changed(site / SERVICE_WORKER, text)


def inline_script(text):
    # "</script" inside a script would end it early.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def replace_once(text, old, new):
    if text.count(old) != 1:
        sys.exit(f"finish_site.py: the page should hold {old!r} once")
    return text.replace(old, new)


def single_file(site):
    page = (site / "index.html").read_text("utf-8")
    style = (site / "pelixar.css").read_text("utf-8").replace("</style", "<\\/style")
    wasm = base64.b64encode(gzip.compress((site / "pelixar-core.wasm").read_bytes(), 9, mtime=0)).decode("ascii")
    page = re.sub(r'<link rel="manifest"[^>]*>\n', "", page)
    page = replace_once(page, '<link rel="stylesheet" href="pelixar.css">', "<style>\n" + style + "</style>")
    page = replace_once(
        page,
        '<script src="pelixar-core.js"></script>',
        inline_script(f'window.pelixarEmbeddedWasm = "{wasm}";')
        + "\n"
        + inline_script((site / "pelixar-core.js").read_text("utf-8")),
    )
    for script in ("voice.js", "page.js"):
        page = replace_once(
            page, f'<script src="{script}"></script>', inline_script((site / script).read_text("utf-8"))
        )
    write_if_changed(site / SINGLE_FILE, page)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: finish_site.py SITE SERVICE_WORKER_TEMPLATE")
    site = Path(sys.argv[1])
    service_worker(site, Path(sys.argv[2]))
    single_file(site)


if __name__ == "__main__":
    main()

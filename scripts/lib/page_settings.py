#!/usr/bin/env python3
"""Sets the settings a one-file page starts with, as `pelixar --pagina` does.

    page_settings.py PAGE [autore=TEXT] [voce=1] [scansione=1]

The settings stand in PAGE as the content of
<meta name="pelixar-settings" content="...">, in the syntax of an address's
query (autore=CLASSE%204B&voce=1), HTML-escaped; nothing else of the page
changes, so its scripts and their hashes stay as they are. With no setting the
content is emptied. The file is replaced whole, never left cut, and only when
its text changes (finish_site.write_if_changed), so that the FILE.gz the build
wrote beside it stays in use while the page is the same.
"""

import html
import sys
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "web"))
from finish_site import write_if_changed  # noqa: E402

START = '<meta name="pelixar-settings" content="'


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: page_settings.py PAGE [KEY=VALUE...]")
    page_path = Path(sys.argv[1])
    pairs = [argument.split("=", 1) for argument in sys.argv[2:]]
    query = "&".join(key + "=" + urllib.parse.quote(value, safe="-._~") for key, value in pairs)
    page = page_path.read_text("utf-8")
    start = page.find(START)
    if start < 0:
        if query:
            sys.exit(f"{page_path}: la pagina non ha il posto per le impostazioni (the page has no settings meta)")
        return
    value = start + len(START)
    end = page.index('"', value)
    page = page[:value] + html.escape(query, quote=True) + page[end:]
    write_if_changed(page_path, page)


if __name__ == "__main__":
    main()

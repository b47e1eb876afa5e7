#!/usr/bin/env python3
"""Finishes the web page's site folder once the lesson is compiled into it.

    finish_site.py SITE SERVICE_WORKER_TEMPLATE

Writes into SITE:
- service-worker.js, from the template, with the list of the site's files and
  a version made from their contents, so that every build that changes a file
  is a new cache and no older page stays in use; the files the page loads are
  listed in the folder of their version, v/VERSION/, where the served site
  holds them (publish_site.py);
- pelixar.html, the whole page in one file that opens from a USB stick with a
  double click (a page opened from a file may fetch nothing): the style and the
  scripts inline, and the WebAssembly gzipped (by zopfli) and in base64 inside it. The
  manifest, the preload of the WebAssembly and the service worker, which need a
  server, are left out of it. The page's scripts go in without their comments
  and indentation, to keep the file small. Its Content-Security-Policy, which
  the served page gives as 'self', allows exactly these inline scripts and this
  style by their SHA-256 hashes, so that nothing else runs in it. The page's
  settings stand in <meta name="pelixar-settings" content="...">, as data:
  writing them there changes no script and no hash.

Each file is written whole under a temporary name beside it and renamed over
the older one, so that a server or a reader never sees half of it.
"""

import base64
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SINGLE_FILE = "pelixar.html"
SERVICE_WORKER = "service-worker.js"
# What the service worker's template holds in place of the version and of the
# list of the site's files, each once: the text of a string, and an empty list
# with its comment.
SITE_VERSION = "@PELIXAR_SITE_VERSION@"
SITE_FILES = "/* @PELIXAR_SITE_FILES@ */ []"
# The page's own scripts, inlined in this order where index.html loads them.
PAGE_SCRIPTS = ("start_up.js", "voice.js", "screen_reader.js", "page.js")
# The files index.html loads, which the served site holds in the folder of
# their build's version (publish_site.py), so that one page never loads files
# of two builds.
VERSIONED_FILES = ("pelixar.css", "start_up.js", "pelixar-core.js", "voice.js", "screen_reader.js", "page.js",
                   "pelixar-core.wasm")
VERSIONS_FOLDER = "v"
POLICY_META = re.compile(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')


def site_files(site):
    """The files the service worker keeps: all the site holds but itself and the one-file page."""
    names = [p.name for p in site.iterdir() if p.is_file() and p.name not in (SINGLE_FILE, SERVICE_WORKER)]
    return sorted(n for n in names if not n.endswith(".gz"))


def write_whole(path, data, like=None):
    """Writes data to path through a temporary file beside it and a rename. The file is
    readable by a server (0644), or takes the permissions and the times of the status
    `like` (the file a FILE.gz is made from)."""
    # Hidden, so never served, and ending in .gz, so that no list of the site's files
    # takes it and compress_site.py removes it if it is ever left.
    descriptor, temporary = tempfile.mkstemp(dir=path.parent, prefix=f".{path.name}.", suffix=".gz")
    try:
        with os.fdopen(descriptor, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        os.chmod(temporary, 0o644 if like is None else like.st_mode & 0o777)
        if like is not None:
            os.utime(temporary, ns=(like.st_atime_ns, like.st_mtime_ns))
        os.replace(temporary, path)
    except BaseException:
        Path(temporary).unlink(missing_ok=True)
        raise


def write_if_changed(path, text):
    """Rewrites path only when its text changes, so that its time stamp tells the truth."""
    data = text.encode("utf-8")
    if not path.exists() or path.read_bytes() != data:
        write_whole(path, data)


def site_version(site):
    """The version of the site's files, made from their names and contents."""
    digest = hashlib.sha256()
    for name in site_files(site):
        digest.update(name.encode("utf-8") + b"\0" + (site / name).read_bytes())
    return digest.hexdigest()[:16]


def service_worker(site, template):
    version = site_version(site)
    names = [f"{VERSIONS_FOLDER}/{version}/{name}" if name in VERSIONED_FILES else name for name in site_files(site)]
    text = template.read_text("utf-8")
    for stand_in in (SITE_VERSION, SITE_FILES):
        if text.count(stand_in) != 1:
            sys.exit(f"finish_site.py: the service worker's template should hold {stand_in!r} once")
    text = text.replace(SITE_VERSION, version)
    text = text.replace(SITE_FILES, json.dumps(names))
    write_if_changed(site / SERVICE_WORKER, text)


# A "/" after one of these characters, or after one of these words, begins a
# regular expression; after anything else it divides.
REGEX_AFTER = set("(,=:[!&|?{};+-*%<>~^")
REGEX_AFTER_WORDS = {"return", "typeof", "case", "do", "else", "in", "of", "new", "delete", "void", "throw", "await"}


LITERAL_LINE_BREAK = "\0"


def template_end(text, at):
    """Where the text of a template literal that goes on at `at` ends: just after its closing
    backquote (False), or just after a "${" that opens a substitution (True)."""
    while at < len(text):
        if text[at] == "\\":
            at += 2
            continue
        if text[at] == "`":
            return at + 1, False
        if text.startswith("${", at):
            return at + 2, True
        at += 1
    raise ValueError("a template literal is not closed")


def quoted_end(text, at):
    """Just after the string literal that opens at `at`."""
    quote = text[at]
    at += 1
    while at < len(text) and text[at] != quote:
        if text[at] == "\n":
            raise ValueError("a string literal runs past its line")
        at += 2 if text[at] == "\\" else 1
    return at + 1


def regex_end(text, at):
    """Just after the regular expression literal (and its flags) that opens at `at`."""
    at += 1
    in_class = False
    while at < len(text) and (in_class or text[at] != "/"):
        if text[at] == "\n":
            raise ValueError("a regular expression runs past its line")
        if text[at] == "\\":
            at += 1
        elif text[at] == "[":
            in_class = True
        elif text[at] == "]":
            in_class = False
        at += 1
    at += 1
    while at < len(text) and text[at].isalnum():
        at += 1
    return at


def strip_script(text):
    """The script without its comments, its blank lines and the blanks that begin and end its
    lines. Line breaks stay where they were, so that the script means the same (a line break
    can end a statement); the text of strings, template literals and regular expressions is
    kept as it is."""
    if LITERAL_LINE_BREAK in text:
        raise ValueError("the script holds a NUL")
    out = []
    substitutions = []  # the brace depth at which each open "${" of a template literal stands
    depth = 0
    at = 0

    def code_tail():
        return "".join(out[-20:]).rstrip()

    while at < len(text):
        ch = text[at]
        if text.startswith("//", at):
            at = len(text) if text.find("\n", at) < 0 else text.find("\n", at)
        elif text.startswith("/*", at):
            end = text.find("*/", at + 2)
            if end < 0:
                raise ValueError("a comment is not closed")
            out.append("\n" if "\n" in text[at:end] else " ")
            at = end + 2
        elif ch in "'\"":
            end = quoted_end(text, at)
            out.append(text[at:end])
            at = end
        elif ch == "`" or (ch == "}" and substitutions and substitutions[-1] == depth):
            if ch == "}":
                substitutions.pop()
            end, opened = template_end(text, at + 1)
            if opened:
                substitutions.append(depth)
            # The lines of a template literal are its text: they stand apart from the code's
            # lines until the code's blanks are gone.
            out.append(text[at:end].replace("\n", LITERAL_LINE_BREAK))
            at = end
        elif ch == "/":
            tail = code_tail()
            word = re.search(r"[A-Za-z_$][\w$]*$", tail)
            if not tail or tail[-1] in REGEX_AFTER or (word and word.group(0) in REGEX_AFTER_WORDS):
                end = regex_end(text, at)
                out.append(text[at:end])
                at = end
            else:
                out.append(ch)
                at += 1
        else:
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
            out.append(ch)
            at += 1
    return strip_lines("".join(out)).replace(LITERAL_LINE_BREAK, "\n")


def strip_lines(code):
    """Drops blank lines and the blanks around each line of code."""
    return "\n".join(line.strip() for line in code.split("\n") if line.strip()) + "\n"


def inline_script(text):
    # "</script" inside a script would end it early.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def content_hash(element):
    """The CSP source of an inline <script> or <style>, from the text between its tags."""
    body = element[element.index(">") + 1 : element.rindex("</")]
    return "'sha256-" + base64.b64encode(hashlib.sha256(body.encode("utf-8")).digest()).decode("ascii") + "'"


def replace_once(text, old, new):
    if text.count(old) != 1:
        sys.exit(f"finish_site.py: the page should hold {old!r} once")
    return text.replace(old, new)


def script_element(page, name):
    """The element that loads script `name` in the served page (deferred or not)."""
    element = re.search(rf'<script src="{re.escape(name)}"( defer)?></script>', page)
    if element is None:
        sys.exit(f"finish_site.py: the page should load {name}")
    return element.group(0)


def single_file_policy(policy, scripts, style):
    """The served page's policy with the inline scripts and the style allowed by their hashes."""
    hashes = " ".join(content_hash(script) for script in scripts)
    policy = replace_once(policy, "script-src 'self'", f"script-src {hashes}")
    return replace_once(policy, "style-src 'self'", f"style-src {content_hash(style)}")


def gzipped(path):
    """The file in gzip's format, as small as zopfli makes it (some 5% smaller than gzip -9),
    with no name and no time in its header."""
    zopfli = shutil.which("zopfli")
    if zopfli is None:
        sys.exit("finish_site.py: zopfli is not installed (apt-get install zopfli)")
    return subprocess.run([zopfli, "-c", str(path)], check=True, stdout=subprocess.PIPE).stdout


def single_file(site):
    page = (site / "index.html").read_text("utf-8")
    policy = POLICY_META.search(page)
    if policy is None:
        sys.exit("finish_site.py: the page should hold its Content-Security-Policy in a <meta>")
    style = "<style>\n" + (site / "pelixar.css").read_text("utf-8").replace("</style", "<\\/style") + "</style>"
    wasm = base64.b64encode(gzipped(site / "pelixar-core.wasm")).decode("ascii")
    page = re.sub(r'<link rel="(manifest|preload)"[^>]*>\n', "", page)
    page = replace_once(page, '<link rel="stylesheet" href="pelixar.css">', style)
    scripts = [
        inline_script(f'window.pelixarEmbeddedWasm = "{wasm}";'),
        inline_script((site / "pelixar-core.js").read_text("utf-8")),
    ]
    page = replace_once(page, script_element(page, "pelixar-core.js"), "\n".join(scripts))
    for name in PAGE_SCRIPTS:
        script = inline_script(strip_script((site / name).read_text("utf-8")))
        scripts.append(script)
        page = replace_once(page, script_element(page, name), script)
    page = replace_once(page, policy.group(0), policy.group(0).replace(
        policy.group(1), single_file_policy(policy.group(1), scripts, style)))
    write_if_changed(site / SINGLE_FILE, page)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: finish_site.py SITE SERVICE_WORKER_TEMPLATE")
    site = Path(sys.argv[1])
    service_worker(site, Path(sys.argv[2]))
    single_file(site)


if __name__ == "__main__":
    main()

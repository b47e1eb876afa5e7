#!/usr/bin/env python3
"""Serves the web page's site folder, gzipped where the browser takes it.

    serve_site.py FOLDER PORT [--lan]

Without --lan it listens on this computer only (http://localhost:PORT/); with
--lan on every network the computer is on, and it prints the addresses to type
on the class's tablets. Files are sent with "Cache-Control: no-cache", so that
a new build is seen at once.
"""

import functools
import gzip
import http.server
import socket
import subprocess
import sys
from pathlib import Path

COMPRESSED_TYPES = (".html", ".js", ".css", ".wasm", ".webmanifest", ".json")


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }
    gzipped = {}  # (path, modification time) -> the file's bytes gzipped

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts_gzip or path.suffix not in COMPRESSED_TYPES or not path.is_file():
            return super().send_head()
        key = (str(path), path.stat().st_mtime_ns)
        if key not in self.gzipped:
            self.gzipped[key] = gzip.compress(path.read_bytes(), 9)
        body = self.gzipped[key]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Body(body)


class _Body:
    """The gzipped bytes as the file object that send_head returns."""

    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def lan_addresses():
    """The computer's IPv4 addresses on its networks."""
    try:
        listing = subprocess.run(
            ["ip", "-o", "-4", "addr", "show", "scope", "global"], capture_output=True, text=True, check=True
        ).stdout
        addresses = [line.split()[3].split("/")[0] for line in listing.splitlines() if len(line.split()) > 3]
        if addresses:
            return addresses
    except (OSError, subprocess.CalledProcessError):
        pass
    # The address a packet to the outside would leave from (none is sent).
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))
            return [probe.getsockname()[0]]
        except OSError:
            return []


def main():
    arguments = sys.argv[1:]
    lan = "--lan" in arguments
    arguments = [a for a in arguments if a != "--lan"]
    if len(arguments) != 2 or not arguments[1].isdigit():
        sys.exit("usage: serve_site.py FOLDER PORT [--lan]")
    folder, port = arguments[0], int(arguments[1])
    handler = functools.partial(SiteHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("0.0.0.0" if lan else "127.0.0.1", port), handler)
    if lan:
        addresses = lan_addresses()
        print(f"Serving {folder} on the school network; on the tablets open:")
        for address in addresses or ["(no network found: is this computer connected?)"]:
            print(f"    http://{address}:{port}/")
    else:
        print(f"Serving {folder} on http://localhost:{port}/")
    print("Ctrl+C stops.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

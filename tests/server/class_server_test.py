#!/usr/bin/env python3
"""The class server (pelixar-headless --servi) on 127.0.0.1, as a browser and as an
attacker on the school network would use it, over a small site of its own with
the .gz files of the build's own step (web/compress_site.py).

    class_server_test.py PELIXAR_HEADLESS [unittest options]

Where the library beneath the server reads a request otherwise than the rules
of HTTP alone would, the table says which answer it gives: its own 400 or 505
(without the page's headers) for a request line or a field it cannot parse,
and a plain close for bytes that are no request line at all."""

import email.utils
import gzip
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

TOP = Path(__file__).resolve().parents[2]
SERVER = Path(sys.argv.pop(1)).resolve() if len(sys.argv) > 1 else TOP / "build/src/app/pelixar-headless"
COMPRESS = TOP / "web/compress_site.py"
POLICY = (
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'"
)
# The idle timeout the server is started with, shorter than its own.
IDLE_SECONDS = 2
PAGE_JS = b"// the page's script\n" + b"pelixarPage.draw(320, 200);\n" * 400
INDEX = (
    b'<!doctype html>\n<meta name="pelixar-settings" content="">\n<title>Pelixar</title>\n'
    + b"<p>Caricamento</p>\n" * 50
)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Reply:
    def __init__(self, status, headers, body):
        self.status = status
        self.headers = headers  # lower-case name -> value
        self.body = body

    def header(self, name):
        return self.headers.get(name.lower())

    def content(self):
        """The body with its content coding undone."""
        return gzip.decompress(self.body) if self.header("Content-Encoding") == "gzip" else self.body


def read_reply(stream, head_only=False):
    """One response read from a connection's file, or None when the server closed it first."""
    status_line = stream.readline()
    if not status_line:
        return None
    headers = {}
    while (line := stream.readline()) not in (b"\r\n", b"\n", b""):
        name, _, value = line.decode("latin-1").partition(":")
        headers[name.strip().lower()] = value.strip()
    status = int(status_line.split()[1])
    body = b""
    if not head_only and status != 304:
        body = stream.read(int(headers.get("content-length", "0")))
    return Reply(status, headers, body)


def connect(port, source="127.0.0.1", timeout=10):
    """A connection from one of the loopback's addresses, as from one tablet or another."""
    return socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0))


def exchange(port, raw, head_only=False, timeout=10, source="127.0.0.1"):
    """Sends raw bytes on a new connection and reads one response."""
    with connect(port, source, timeout) as connection:
        connection.sendall(raw)
        with connection.makefile("rb") as stream:
            return read_reply(stream, head_only)


def get(port, path, *headers, method="GET", source="127.0.0.1"):
    lines = [f"{method} {path} HTTP/1.1", f"Host: 127.0.0.1:{port}", *headers, "Connection: close", "", ""]
    return exchange(port, "\r\n".join(lines).encode("latin-1"), head_only=method == "HEAD", source=source)


def serve(folder, port, *options, open_files=None, idle_seconds=None):
    """The server started over a folder; it prints the address it serves."""

    def limit():
        if open_files:
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))

    environment = dict(os.environ)
    if idle_seconds:
        environment["PELIXAR_SERVER_IDLE_SECONDS"] = str(idle_seconds)
    return subprocess.Popen(
        [SERVER, "--servi", "--sito", folder, "--porta", str(port), *options],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        preexec_fn=limit,
        env=environment,
        text=True,
    )


class ServedSite:
    """The server running over a folder, on a free port, until stopped."""

    def __init__(self, folder, *options, open_files=None, idle_seconds=None):
        self.process = serve(folder, free_port(), *options, open_files=open_files, idle_seconds=idle_seconds)
        self.printed = ""
        while "http://" not in self.printed:
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError("the server ended: " + self.process.stderr.read())
            self.printed += line
        self.port = int(self.printed.split("http://localhost:")[1].split("/")[0])

    def stop(self):
        self.process.terminate()
        _, errors = self.process.communicate(timeout=10)
        assert self.process.returncode == 0, (self.process.returncode, errors)
        return errors


def write_site(folder, outside, sibling):
    (folder / "index.html").write_bytes(INDEX)
    (folder / "page.js").write_bytes(PAGE_JS)
    (folder / "pelixar.css").write_bytes(b"body { background: #0000aa; }\n" * 40)
    (folder / "pelixar.html").write_bytes(INDEX)
    (folder / "pelixar-core.wasm").write_bytes(b"\0asm\1\0\0\0" + bytes(range(256)) * 800)
    (folder / ".nascosto.js").write_bytes(b"hidden")
    (folder / "sezione").mkdir()
    (folder / "sezione/index.html").write_bytes(b"<p>sezione</p>")
    (folder / "senza-indice").mkdir()
    (folder / "senza-indice/nota.txt").write_bytes(b"nota")
    (outside / "segreto.txt").write_bytes(b"segreto")
    # Made from bytes of the length of the file it is linked beside, so that
    # only the rule on links keeps it out.
    (outside / "segreto.js.gz").write_bytes(gzip.compress(b"segreto".ljust(len(PAGE_JS))))
    (folder / "fuori").symlink_to(outside)
    (folder / "segreto.txt").symlink_to(outside / "segreto.txt")
    (folder / "dentro.js").symlink_to("page.js")
    # A folder beside the site whose name starts with the site's.
    (sibling / "vecchio.js").write_bytes(b"segreto del sito vecchio")
    (folder / "archivio").symlink_to(f"../{sibling.name}")
    (folder / "archivio.js").symlink_to(f"../{sibling.name}/vecchio.js")
    os.mkfifo(folder / "coda.js")
    subprocess.run([sys.executable, COMPRESS, folder], check=True)
    # A .gz left from an older file, one with the file's time but made from
    # other bytes, and one that is a link out of the site: none is sent in
    # place of its file.
    (folder / "vecchio.js").write_bytes(PAGE_JS)
    (folder / "vecchio.js.gz").write_bytes(gzip.compress(PAGE_JS[:-1]))
    older = (folder / "vecchio.js").stat().st_mtime_ns - 10**9
    os.utime(folder / "vecchio.js.gz", ns=(older, older))
    (folder / "stesso-tempo.js").write_bytes(PAGE_JS)
    (folder / "stesso-tempo.js.gz").write_bytes(gzip.compress(PAGE_JS[:-1]))
    stamp = (folder / "stesso-tempo.js").stat().st_mtime_ns
    os.utime(folder / "stesso-tempo.js.gz", ns=(stamp, stamp))
    # Made from the file itself, of its length, but older than it.
    (folder / "stantio.js").write_bytes(PAGE_JS)
    (folder / "stantio.js.gz").write_bytes(gzip.compress(PAGE_JS))
    older = (folder / "stantio.js").stat().st_mtime_ns - 10**9
    os.utime(folder / "stantio.js.gz", ns=(older, older))
    (folder / "collegato.js").write_bytes(PAGE_JS)
    (folder / "collegato.js.gz").symlink_to(outside / "segreto.js.gz")
    stamp = (folder / "collegato.js").stat().st_mtime_ns
    os.utime(folder / "collegato.js.gz", ns=(stamp, stamp), follow_symlinks=False)
    os.utime(outside / "segreto.js.gz", ns=(stamp, stamp))


class ClassServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="pelixar-server-"))
        cls.site = cls.scratch / "sito"
        outside = cls.scratch / "outside"
        sibling = cls.scratch / "sito-vecchio"
        for folder in (cls.site, outside, sibling):
            folder.mkdir()
        write_site(cls.site, outside, sibling)
        cls.served = ServedSite(cls.site, idle_seconds=IDLE_SECONDS)
        cls.port = cls.served.port

    @classmethod
    def tearDownClass(cls):
        errors = cls.served.stop()
        shutil.rmtree(cls.scratch)
        # Nothing a request does ends in a traceback.
        assert "Traceback" not in errors, errors

    def check_replies(self, cases):
        """Each raw request gets its status, with the safety headers where the server answers it
        (not where the library beneath it refuses what it cannot parse); after a request that could
        not be read the connection is closed. A status of None: no response, the connection closed."""
        for name, raw, status, *by_library in cases:
            with self.subTest(name):
                reply = exchange(self.port, raw)
                if status is None:
                    self.assertIsNone(reply, "not a request, and answered")
                    continue
                self.assertIsNotNone(reply, "the connection was dropped without a response")
                self.assertEqual(reply.status, status)
                if status >= 400 and status != 404:
                    self.assertEqual(reply.header("Connection"), "close")
                if by_library:
                    continue
                self.assertEqual(reply.header("X-Content-Type-Options"), "nosniff")
                self.assertEqual(reply.header("Content-Security-Policy"), POLICY)
                self.assertEqual(reply.header("Server"), "Pelixar")
                self.assertEqual(reply.header("Cache-Control"), "no-cache")

    def test_only_the_regular_files_inside_the_site_are_served(self):
        gz = "Accept-Encoding: gzip"
        cases = [
            # name, path, request headers, status, body
            ("the page", "/", [], 200, INDEX),
            ("the page gzipped", "/", [gz], 200, INDEX),
            ("a file", "/page.js", [], 200, PAGE_JS),
            ("a file gzipped", "/page.js", [gz], 200, PAGE_JS),
            # No part of a path may be a link, not even one that stays inside.
            ("a link to a file inside", "/dentro.js", [gz], 404, None),
            ("a link to a folder beside, named as the site", "/archivio/vecchio.js", [], 404, None),
            ("a link to a file beside, named as the site", "/archivio.js", [], 404, None),
            ("a folder with its index", "/sezione/", [], 200, b"<p>sezione</p>"),
            ("a folder's name without the slash", "/sezione", [], 301, None),
            ("a link to a folder outside, listed", "/fuori/", [], 404, None),
            ("a link to a folder outside, a file in it", "/fuori/segreto.txt", [], 404, None),
            ("a link to a file outside", "/segreto.txt", [], 404, None),
            ("a link to a file outside, gzipped", "/segreto.txt", [gz], 404, None),
            ("a folder without an index", "/senza-indice/", [], 404, None),
            ("a folder without an index, no slash", "/senza-indice", [], 404, None),
            ("a file in a folder without an index", "/senza-indice/nota.txt", [], 200, b"nota"),
            ("a NUL", "/%00", [], 404, None),
            ("a NUL after a name", "/page.js%00.html", [gz], 404, None),
            ("a file named as a folder", "/page.js/", [], 404, None),
            ("a file named as a folder, gzipped", "/page.js/", [gz], 404, None),
            ("a hidden file", "/.nascosto.js", [], 404, None),
            ("up from the site", "/../outside/segreto.txt", [], 404, None),
            ("up from the site, percent-encoded", "/%2e%2e/outside/segreto.txt", [], 404, None),
            ("up through an encoded slash", "/sezione%2F..%2F..%2Foutside%2Fsegreto.txt", [], 404, None),
            ("a named pipe", "/coda.js", [], 404, None),
            ("bytes that are not UTF-8", "/%ff%fe", [], 404, None),
            ("a path too long for the system", "/" + "a" * 5000 + "/x", [], 404, None),
            ("a path of many folders", "/a" * 5000, [], 404, None),
            ("a .gz older than its file", "/vecchio.js", [gz], 200, PAGE_JS),
            ("a .gz with the time but not the length", "/stesso-tempo.js", [gz], 200, PAGE_JS),
            ("a .gz with the length but older", "/stantio.js", [gz], 200, PAGE_JS),
            ("a .gz that links out of the site", "/collegato.js", [gz], 200, PAGE_JS),
            ("a .gz asked for itself", "/page.js.gz", [], 200, gzip.compress(PAGE_JS, 9, mtime=0)),
            ("a query", "/page.js?v=2", [gz], 200, PAGE_JS),
            ("an absolute address", f"http://127.0.0.1:{self.port}/page.js", [], 200, PAGE_JS),
        ]
        for name, path, headers, status, body in cases:
            with self.subTest(name, path=path):
                reply = get(self.port, path, *headers)
                self.assertEqual(reply.status, status)
                if body is not None:
                    self.assertEqual(reply.content(), body)
                if status == 404:
                    self.assertNotIn(b"segreto", reply.body)
                    self.assertNotIn(b"segreto", reply.content())
                    self.assertNotIn(b"nota.txt", reply.body)
        self.assertEqual(get(self.port, "/sezione?a=1").header("Location"), "/sezione/?a=1")
        for path in ("/vecchio.js", "/stesso-tempo.js", "/stantio.js", "/collegato.js"):
            self.assertEqual(get(self.port, path, gz).header("Content-Encoding"), None, path)
        self.assertEqual(get(self.port, "/page.js", gz).header("Content-Encoding"), "gzip")

    def test_no_descriptor_is_left_open(self):
        descriptors = Path(f"/proc/{self.served.process.pid}/fd")

        def open_now():
            return len(list(descriptors.iterdir()))

        # The connections of the tests before have ended by now.
        time.sleep(IDLE_SECONDS + 0.5)
        before = open_now()
        paths = ["/", "/sezione", "/sezione/", "/senza-indice", "/page.js", "/page.js/", "/fuori/", "/coda.js", "/vecchio.js"]
        for _ in range(20):
            for path in paths:
                get(self.port, path, "Accept-Encoding: gzip")
                get(self.port, path, "Accept-Encoding: gzip", method="HEAD")
                get(self.port, path, "If-None-Match: *")
        # The last connections close as soon as the server reads their end.
        for _ in range(50):
            if open_now() <= before:
                break
            time.sleep(0.1)
        self.assertEqual(open_now(), before)

    def test_gzip_is_sent_as_accept_encoding_asks(self):
        cases = [
            ("gzip", True),
            ("GZIP", True),
            ("deflate, gzip, br", True),
            ("gzip;q=0", False),
            ("gzip; q=0.0", False),
            ("gzip;Q=0.000", False),
            ("gzip;q=0.001", True),
            ("*", True),
            ("*;q=0", False),
            ("gzip;q=0, *", False),
            ("*, gzip;q=0", False),
            ("x-gzip", True),
            ("deflate, br", False),
            ("", False),
            ("identity", False),
            ("gzip;q=0.5, identity", False),
            ("gzip, identity;q=0.5", True),
            ("gzip;q=nonsense", False),
        ]
        for value, gzipped in cases:
            with self.subTest(accept_encoding=value):
                reply = get(self.port, "/page.js", f"Accept-Encoding: {value}")
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.header("Content-Encoding"), "gzip" if gzipped else None)
                self.assertEqual(reply.content(), PAGE_JS)
                self.assertEqual(reply.header("Vary"), "Accept-Encoding")
        self.assertIsNone(get(self.port, "/page.js").header("Content-Encoding"), "no Accept-Encoding")

    def test_an_unchanged_file_costs_a_304_on_both_paths(self):
        plain = get(self.port, "/page.js")
        packed = get(self.port, "/page.js", "Accept-Encoding: gzip")
        self.assertEqual(packed.header("Content-Encoding"), "gzip")
        self.assertEqual(plain.header("Last-Modified"), packed.header("Last-Modified"))
        self.assertTrue(plain.header("ETag") and packed.header("ETag"))
        self.assertNotEqual(plain.header("ETag"), packed.header("ETag"), "two representations, two tags")
        cases = [
            ("plain, its tag", [f"If-None-Match: {plain.header('ETag')}"], 304),
            ("gzip, its tag", ["Accept-Encoding: gzip", f"If-None-Match: {packed.header('ETag')}"], 304),
            ("gzip, a weak tag", ["Accept-Encoding: gzip", f"If-None-Match: W/{packed.header('ETag')}"], 304),
            ("plain, among others", [f'If-None-Match: "x", {plain.header("ETag")}'], 304),
            ("plain, *", ["If-None-Match: *"], 304),
            ("plain, the date", [f"If-Modified-Since: {plain.header('Last-Modified')}"], 304),
            ("gzip, the date", ["Accept-Encoding: gzip", f"If-Modified-Since: {packed.header('Last-Modified')}"], 304),
            ("plain, another tag", ['If-None-Match: "x"'], 200),
            # A date after the server's clock says nothing about the browser's copy.
            ("plain, a date in the future", [f"If-Modified-Since: {email.utils.formatdate(time.time() + 86400, usegmt=True)}"], 200),
            ("gzip, the plain file's tag", ["Accept-Encoding: gzip", f"If-None-Match: {plain.header('ETag')}"], 200),
            ("plain, an older date", ["If-Modified-Since: Mon, 01 Jan 2001 00:00:00 GMT"], 200),
            ("gzip, an older date", ["Accept-Encoding: gzip", "If-Modified-Since: Mon, 01 Jan 2001 00:00:00 GMT"], 200),
            ("plain, no date", ["If-Modified-Since: ieri"], 200),
            ("a tag beats the date", ['If-None-Match: "x"', f"If-Modified-Since: {plain.header('Last-Modified')}"], 200),
        ]
        for name, headers, status in cases:
            with self.subTest(name):
                reply = get(self.port, "/page.js", *headers)
                self.assertEqual(reply.status, status)
                self.assertEqual(reply.header("Last-Modified"), plain.header("Last-Modified"))
                self.assertIn(reply.header("ETag"), (plain.header("ETag"), packed.header("ETag")))
                if status == 200:
                    self.assertEqual(reply.content(), PAGE_JS)
        for path in ("/page.js/", "/nessuno.js"):
            with self.subTest("a missing file is missing on both paths", path=path):
                self.assertEqual(get(self.port, path, "If-None-Match: *").status, 404)
                self.assertEqual(get(self.port, path, "Accept-Encoding: gzip", "If-None-Match: *").status, 404)

    def test_every_response_carries_the_safety_headers(self):
        cases = [
            ("a file", b"GET /page.js HTTP/1.1\r\nHost: a\r\n\r\n", 200),
            ("a file gzipped", b"GET /page.js HTTP/1.1\r\nHost: a\r\nAccept-Encoding: gzip\r\n\r\n", 200),
            ("unchanged", b"GET /page.js HTTP/1.1\r\nHost: a\r\nIf-None-Match: *\r\n\r\n", 304),
            ("missing", b"GET /nessuno HTTP/1.1\r\nHost: a\r\n\r\n", 404),
            ("a folder", b"GET /sezione HTTP/1.1\r\nHost: a\r\n\r\n", 301),
            ("another method", b"DELETE / HTTP/1.1\r\nHost: a\r\n\r\n", 405),
        ]
        self.check_replies(cases)
        types = {
            "/": "text/html; charset=utf-8",
            "/page.js": "text/javascript; charset=utf-8",
            "/pelixar.css": "text/css; charset=utf-8",
            "/pelixar-core.wasm": "application/wasm",
        }
        for path, content_type in types.items():
            for encoding in ("", "gzip"):
                with self.subTest("the file's own type", path=path, encoding=encoding):
                    self.assertEqual(get(self.port, path, f"Accept-Encoding: {encoding}").header("Content-Type"), content_type)
        # The one-file page runs its inline script and style, which its own
        # <meta> policy allows by their hashes; the header's policy lets them.
        single = get(self.port, "/pelixar.html").header("Content-Security-Policy")
        self.assertIn("script-src 'self' 'wasm-unsafe-eval' 'unsafe-inline'", single)
        self.assertIn("object-src 'none'", single)

    def test_a_bad_request_gets_400_and_the_server_keeps_serving(self):
        long_field = b"X-Long: " + b"a" * 20000 + b"\r\n"
        library = "the library's own answer"
        cases = [
            # Bytes with no request line in them: the library closes the connection.
            ("not HTTP", b"HELLO\r\n\r\n", None),
            ("no version", b"GET /\r\n\r\n", 400, library),
            ("HTTP/1.1 without Host", b"GET / HTTP/1.1\r\n\r\n", 400),
            ("two Hosts", b"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400),
            ("a field without a colon", b"GET / HTTP/1.1\r\nHost: a\r\nnonsense\r\n\r\n", 400, library),
            ("a space before the colon", b"GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400),
            ("a folded field", b"GET / HTTP/1.1\r\nHost: a\r\n folded\r\n\r\n", 400),
            ("a bad percent", b"GET /%zz HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a bad target", b"GET page.js HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a byte above ASCII", b"GET /\xe8 HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a body", b"GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello", 400),
            ("a chunked body", b"GET / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400),
            ("a header too long", b"GET / HTTP/1.1\r\nHost: a\r\n" + long_field + b"\r\n", 431),
            ("HTTP/2 over text", b"GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505, library),
            ("binary", bytes(range(256)) + b"\r\n\r\n", 400, library),
            ("a POST", b"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc", 405),
            ("HTTP/1.0 without Host", b"GET /page.js HTTP/1.0\r\n\r\n", 200),
            ("bare line ends", b"GET /page.js HTTP/1.1\nHost: a\n\n", 200),
            ("line ends of both kinds", b"GET /page.js HTTP/1.1\r\nHost: a\n\r\n", 200),
        ]
        self.check_replies(cases)
        self.assertEqual(get(self.port, "/page.js").status, 200)

    def test_head_keep_alive_and_pipelined_requests(self):
        head = get(self.port, "/page.js", method="HEAD")
        self.assertEqual((head.status, head.body, head.header("Content-Length")), (200, b"", str(len(PAGE_JS))))
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as connection:
            connection.sendall(
                b"GET /page.js HTTP/1.1\r\nHost: a\r\nAccept-Encoding: gzip\r\n\r\n"
                b"HEAD / HTTP/1.1\r\nHost: a\r\n\r\n"
                b"GET /pelixar.css HTTP/1.1\r\nHost: a\r\n\r\n"
            )
            with connection.makefile("rb") as stream:
                first = read_reply(stream)
                second = read_reply(stream, head_only=True)
                third = read_reply(stream)
                self.assertEqual(first.content(), PAGE_JS)
                self.assertEqual((second.status, second.header("Content-Length")), (200, str(len(INDEX))))
                self.assertEqual(third.content(), (self.site / "pelixar.css").read_bytes())
                connection.sendall(b"HEAD /nessuno HTTP/1.1\r\nHost: a\r\n\r\nGET / HTTP/1.1\r\nHost: a\r\n\r\n")
                self.assertEqual(read_reply(stream, head_only=True).status, 404)
                self.assertEqual(read_reply(stream).content(), INDEX, "the connection stays open, no body after HEAD")
                # A long run of requests sent at once is answered in order.
                connection.sendall(b"".join(b"HEAD /?%d HTTP/1.1\r\nHost: a\r\n\r\n" % n for n in range(300)))
                lengths = {read_reply(stream, head_only=True).header("Content-Length") for _ in range(300)}
                self.assertEqual(lengths, {str(len(INDEX))})

    def test_a_file_rewritten_during_requests_is_served_as_it_ends(self):
        folder = self.site / "riscrittura"
        folder.mkdir()
        target = folder / "riscritto.js"
        address = "/riscrittura/riscritto.js"
        versions = [b"// version %d\n" % n + b"pelixarPage.step();\n" * (200 + 37 * n) for n in range(40)]
        target.write_bytes(versions[0])
        subprocess.run([sys.executable, COMPRESS, folder], check=True)
        stop = threading.Event()

        def rewrite():
            # In place, as an editor or an older build writes; and the build's
            # own way, a new file renamed over it, with its .gz written after.
            for n, data in enumerate(versions):
                if n % 2:
                    with open(target, "r+b") as output:
                        output.truncate(0)
                        output.write(data[: len(data) // 2])
                        output.flush()
                        output.write(data[len(data) // 2 :])
                else:
                    temporary = folder / ".riscritto.js.new"
                    temporary.write_bytes(data)
                    os.replace(temporary, target)
                    subprocess.run([sys.executable, COMPRESS, folder], check=True)
            stop.set()

        writer = threading.Thread(target=rewrite)
        writer.start()
        gzipped = short = 0
        for _ in range(2000):
            if stop.is_set():
                break
            reply = get(self.port, address, "Accept-Encoding: gzip")
            self.assertEqual(reply.status, 200)
            if len(reply.body) < int(reply.header("Content-Length")):
                # The file changed while it was sent: the response ends short,
                # which the browser takes for an error, not for the file.
                short += 1
                continue
            # A whole response is never a mix of two versions: the .gz made
            # from one version, or the plain file as it stood at one moment
            # (a rewrite in place passes through the new version's first part).
            if reply.header("Content-Encoding") == "gzip":
                gzipped += 1
                self.assertTrue(reply.content() in versions, "a .gz that is no version")
            else:
                body = reply.content()
                self.assertTrue(any(v.startswith(body) for v in versions), "a mix of versions sent whole")
        writer.join()
        # Once the writes stop, the last version on both paths, at once.
        subprocess.run([sys.executable, COMPRESS, folder], check=True)
        for encoding in ("", "gzip", ""):
            reply = get(self.port, address, f"Accept-Encoding: {encoding}")
            self.assertEqual(reply.content(), versions[-1])
            self.assertEqual(reply.header("Content-Encoding"), encoding or None)
        # The same after a last rewrite in place with no new .gz: the plain file.
        target.write_bytes(versions[1])
        reply = get(self.port, address, "Accept-Encoding: gzip")
        self.assertEqual((reply.content(), reply.header("Content-Encoding")), (versions[1], None))
        print(f"rewritten file: {gzipped} responses gzipped, {short} cut short during the writes", file=sys.stderr)

    def test_a_file_changed_while_it_is_sent_ends_its_response_short(self):
        big = bytes(range(256)) * 4096 * 8
        target = self.site / "cambia.bin"
        target.write_bytes(big)
        with socket.socket() as connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
            connection.settimeout(10)
            connection.connect(("127.0.0.1", self.port))
            connection.sendall(b"GET /cambia.bin HTTP/1.1\r\nHost: a\r\n\r\n")
            with connection.makefile("rb") as stream:
                self.assertEqual(stream.readline().split()[1], b"200")
                # Rewritten in place, of the same length, while its first
                # blocks wait in the sockets.
                with open(target, "r+b") as output:
                    output.write(b"nuovo" * 1000)
                received = stream.read()
        # Whatever blocks it has, old or new, the browser sees a response cut short.
        self.assertLess(len(received.split(b"\r\n\r\n", 1)[1]), len(big), "the changed file was sent whole")

    def test_a_file_removed_while_it_is_sent_arrives_whole(self):
        # As a site swapped in whole removes the older site's files: the bytes
        # being sent are still those of the file, and all of them arrive.
        big = bytes(range(256)) * 4096 * 8
        target = self.site / "rimosso.bin"
        target.write_bytes(big)
        with socket.socket() as connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
            connection.settimeout(10)
            connection.connect(("127.0.0.1", self.port))
            connection.sendall(b"GET /rimosso.bin HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
            with connection.makefile("rb") as stream:
                self.assertEqual(stream.readline().split()[1], b"200")
                target.unlink()
                received = stream.read()
        self.assertEqual(received.split(b"\r\n\r\n", 1)[1], big)

    def test_idle_connections_are_closed_after_the_idle_timeout(self):
        cases = [("nothing sent", b""), ("a request line only", b"GET / HTTP/1.1\r\n"), ("half a line", b"GE")]
        connections = []
        for _, raw in cases:
            connection = connect(self.port, timeout=IDLE_SECONDS + 10)
            connection.sendall(raw)
            connections.append((connection, time.monotonic()))
        for (name, _), (connection, started) in zip(cases, connections):
            with self.subTest(name), connection:
                # recv returns b"" once the server has closed its end (a timeout raises instead).
                self.assertEqual(connection.recv(100), b"")
                waited = time.monotonic() - started
                print(f"idle connection, {name}: closed after {waited:.1f} s", file=sys.stderr)
                self.assertGreater(waited, IDLE_SECONDS - 0.5)
                self.assertLess(waited, IDLE_SECONDS + 3)

    def test_a_slow_steady_download_longer_than_the_idle_timeout_arrives_whole(self):
        big = bytes(range(256)) * 4096
        (self.site / "lento.bin").write_bytes(big)
        with socket.socket() as connection:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
            connection.settimeout(IDLE_SECONDS + 10)
            connection.connect(("127.0.0.1", self.port))
            connection.sendall(b"GET /lento.bin HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
            started = time.monotonic()
            received = b""
            while chunk := connection.recv(65536):
                received += chunk
                time.sleep(0.05)
            waited = time.monotonic() - started
        print(f"slow download: {len(received)} bytes in {waited:.1f} s", file=sys.stderr)
        self.assertGreater(waited, IDLE_SECONDS, "the download was not slower than the idle timeout")
        self.assertTrue(received.endswith(big), "the body did not arrive whole")

    def test_an_http_1_0_request_gets_connection_close_and_the_connection_ends(self):
        with connect(self.port) as connection:
            connection.sendall(b"GET /page.js HTTP/1.0\r\n\r\n")
            with connection.makefile("rb") as stream:
                reply = read_reply(stream)
                self.assertEqual((reply.status, reply.body), (200, PAGE_JS))
                self.assertEqual(reply.header("Connection"), "close")
                started = time.monotonic()
                self.assertEqual(stream.read(), b"", "more after the body")
                self.assertLess(time.monotonic() - started, IDLE_SECONDS - 0.5, "not closed at once")

    def test_a_port_in_use_is_replaced_by_the_next_free_one(self):
        with serve(self.site, self.port) as replacement:
            printed = ""
            while "Ctrl+C" not in printed:
                printed += replacement.stdout.readline()
            replacement.terminate()
        port = int(printed.split("http://localhost:")[1].split("/")[0])
        self.assertGreater(port, self.port)
        self.assertIn(f"La porta {self.port} è già in uso: il sito è servito sulla {port}.", printed)

    def test_a_port_out_of_range_or_no_site_is_one_line_and_exit_2(self):
        server = [SERVER, "--servi", "--sito", self.site, "--porta"]
        cases = [
            ("above the range", [*server, "70000"], "--porta vuole un numero da 1 a 65535"),
            ("zero", [*server, "0"], "--porta vuole un numero"),
            ("not a number", [*server, "80a"], "--porta vuole un numero"),
            ("no site in the folder", [SERVER, "--servi", "--sito", self.site / "senza-indice"], "non c'è il sito"),
            # As the teacher starts it: refused before anything is built.
            ("scripts/web, above the range", [TOP / "scripts/web", "--serve", "70000", "--lan"], "non è valida"),
        ]
        for name, command, words in cases:
            with self.subTest(name):
                run = subprocess.run(command, capture_output=True, text=True, timeout=20)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, "")
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertIn(words, run.stderr)


class PageSettingsTest(unittest.TestCase):
    """The teacher's options go into the page every tablet gets, not into the site's folder."""

    def test_the_settings_are_in_the_served_page_with_its_own_tag(self):
        with tempfile.TemporaryDirectory(prefix="pelixar-server-") as scratch:
            site = Path(scratch)
            (site / "index.html").write_bytes(INDEX)
            (site / "pelixar.html").write_bytes(INDEX)
            (site / "sezione").mkdir()
            (site / "sezione/index.html").write_bytes(INDEX)
            subprocess.run([sys.executable, COMPRESS, site], check=True)
            served = ServedSite(site, "--autore", "CLASSE 4B", "--voce", "--passo", "2000")
            try:
                wanted = INDEX.replace(b'content=""', b'content="autore=CLASSE%204B&amp;voce=1&amp;passo=2000"')
                plain = get(served.port, "/")
                packed = get(served.port, "/", "Accept-Encoding: gzip")
                self.assertEqual(plain.content(), wanted)
                self.assertEqual((packed.header("Content-Encoding"), packed.content()), ("gzip", wanted))
                self.assertEqual(get(served.port, "/pelixar.html").content(), wanted)
                self.assertEqual(get(served.port, "/sezione/").content(), INDEX, "only the site's own page")
                # Its own tags, apart from the file's and from each other.
                tags = {plain.header("ETag"), packed.header("ETag"), get(served.port, "/sezione/").header("ETag")}
                self.assertEqual(len(tags), 3)
                self.assertEqual(get(served.port, "/", f"If-None-Match: {plain.header('ETag')}").status, 304)
                self.assertEqual(
                    get(served.port, "/", "Accept-Encoding: gzip", f"If-None-Match: {packed.header('ETag')}").status,
                    304,
                )
                self.assertEqual((site / "index.html").read_bytes(), INDEX, "the site's folder is not written")
                # A new page on disk is what the next request gets.
                (site / "index.html").write_bytes(INDEX + b"<p>nuova</p>\n")
                self.assertEqual(get(served.port, "/").content(), wanted + b"<p>nuova</p>\n")
            finally:
                served.stop()


class BoundsTest(unittest.TestCase):
    """The server under an open file limit of 256: room for 64 connections, 16 from one address."""

    MOST = 64
    PER_ADDRESS = 16

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="pelixar-server-")
        self.site = Path(self.scratch.name)
        (self.site / "index.html").write_bytes(INDEX)
        # Larger than what the system takes into a socket for a browser that reads nothing yet.
        self.big = bytes(range(256)) * 4096 * 5
        (self.site / "grande.bin").write_bytes(self.big)
        self.served = ServedSite(self.site, open_files=256)
        self.sockets = []

    def tearDown(self):
        for connection in self.sockets:
            connection.close()
        self.served.stop()
        self.scratch.cleanup()

    def connect(self, source="127.0.0.1", rcvbuf=None):
        connection = socket.socket()
        if rcvbuf:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
        connection.settimeout(20)
        connection.bind((source, 0))
        connection.connect(("127.0.0.1", self.served.port))
        self.sockets.append(connection)
        return connection

    def slow_readers(self, count, source):
        """Connections that ask for the big file and read none of it, each holding its response."""
        readers = [self.connect(source, rcvbuf=4096) for _ in range(count)]
        for reader in readers:
            reader.sendall(b"GET /grande.bin HTTP/1.1\r\nHost: a\r\n\r\n")
        # Each is answered, so its response is under way.
        for reader in readers:
            reader.recv(1, socket.MSG_PEEK)
        return readers

    def assert_busy(self, reply):
        self.assertEqual(reply.status, 503)
        self.assertEqual(reply.header("Retry-After"), "2")
        self.assertEqual(reply.header("Connection"), "close")
        self.assertEqual(reply.header("Content-Security-Policy"), POLICY)

    def test_new_clients_are_served_past_more_idle_connections_than_the_bounds(self):
        for _ in range(100):
            self.connect().sendall(b"GET / HTTP/1.1\r\n")
        for source in ("127.0.0.1", "127.0.0.2"):
            with self.subTest(source=source):
                reply = get(self.served.port, "/", source=source)
                self.assertEqual((reply.status, reply.body), (200, INDEX))

    def test_browsers_that_read_nothing_hold_no_place_that_another_needs(self):
        readers = self.slow_readers(12, "127.0.0.2")
        # Answered while the twelve still read nothing.
        reply = get(self.served.port, "/", source="127.0.0.3")
        self.assertEqual((reply.status, reply.body), (200, INDEX))
        for reader in readers:
            with reader.makefile("rb") as stream:
                reply = read_reply(stream)
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.body, self.big)

    def test_past_the_connection_bounds_a_request_gets_503_with_retry_after(self):
        self.slow_readers(self.PER_ADDRESS, "127.0.0.2")
        self.assert_busy(get(self.served.port, "/", source="127.0.0.2"))
        self.assertEqual(get(self.served.port, "/", source="127.0.0.1").status, 200, "another address")
        for n in range(3, 3 + self.MOST // self.PER_ADDRESS - 1):
            self.slow_readers(self.PER_ADDRESS, f"127.0.0.{n}")
        self.assert_busy(get(self.served.port, "/", source="127.0.0.99"))


class CompressSiteTest(unittest.TestCase):
    def test_each_gz_has_its_file_time_and_content_and_stale_ones_go(self):
        with tempfile.TemporaryDirectory(prefix="pelixar-compress-") as scratch:
            site = Path(scratch)
            (site / "page.js").write_bytes(PAGE_JS)
            (site / "pelixar-192.png").write_bytes(b"\x89PNG" + bytes(range(256)))
            (site / "tiny.js").write_bytes(b";")
            (site / "gone.js.gz").write_bytes(gzip.compress(b"gone"))
            (site / ".page.js.gz.left.gz").write_bytes(b"left by a run that was killed")
            subprocess.run([sys.executable, COMPRESS, site], check=True)
            packed = site / "page.js.gz"
            self.assertEqual(gzip.decompress(packed.read_bytes()), PAGE_JS)
            self.assertEqual(packed.stat().st_mtime_ns, (site / "page.js").stat().st_mtime_ns)
            self.assertEqual(
                sorted(p.name for p in site.iterdir()), ["page.js", "page.js.gz", "pelixar-192.png", "tiny.js"]
            )
            (site / "page.js").write_bytes(INDEX)
            subprocess.run([sys.executable, COMPRESS, site], check=True)
            self.assertEqual(gzip.decompress(packed.read_bytes()), INDEX)
            self.assertEqual(packed.stat().st_mtime_ns, (site / "page.js").stat().st_mtime_ns)


if __name__ == "__main__":
    unittest.main()

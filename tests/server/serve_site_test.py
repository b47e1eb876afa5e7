#!/usr/bin/env python3
"""The class server (scripts/lib/serve_site.py) on 127.0.0.1, as a browser and as an
attacker on the school network would use it, over a small site of its own with
the .gz files of the build's own step (web/compress_site.py)."""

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
SERVER = TOP / "scripts/lib/serve_site.py"
COMPRESS = TOP / "web/compress_site.py"
POLICY = (
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'"
)
PAGE_JS = b"// the page's script\n" + b"pelixarPage.draw(320, 200);\n" * 400
INDEX = b"<!doctype html>\n<title>Pelixar</title>\n" + b"<p>Caricamento</p>\n" * 50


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


def exchange(port, raw, head_only=False, timeout=10):
    """Sends raw bytes on a new connection and reads one response."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as connection:
        connection.sendall(raw)
        with connection.makefile("rb") as stream:
            return read_reply(stream, head_only)


def get(port, path, *headers, method="GET"):
    lines = [f"{method} {path} HTTP/1.1", f"Host: 127.0.0.1:{port}", *headers, "Connection: close", "", ""]
    return exchange(port, "\r\n".join(lines).encode("latin-1"), head_only=method == "HEAD")


class ServedSite:
    """The server running over a folder, on a free port, until stopped."""

    def __init__(self, folder, open_files=None):
        self.port = free_port()

        def limit():
            if open_files:
                resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))

        self.process = subprocess.Popen(
            [sys.executable, SERVER, folder, str(self.port)],
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            preexec_fn=limit,
        )
        self.first_line = self.process.stdout.readline().decode("utf-8")

    def stop(self):
        self.process.terminate()
        _, errors = self.process.communicate(timeout=10)
        return errors.decode("utf-8")


def write_site(folder, outside):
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
    (outside / "segreto.js.gz").write_bytes(gzip.compress(b"segreto"))
    (folder / "fuori").symlink_to(outside)
    (folder / "segreto.txt").symlink_to(outside / "segreto.txt")
    (folder / "dentro.js").symlink_to("page.js")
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
    (folder / "collegato.js").write_bytes(PAGE_JS)
    (folder / "collegato.js.gz").symlink_to(outside / "segreto.js.gz")
    stamp = (folder / "collegato.js").stat().st_mtime_ns
    os.utime(folder / "collegato.js.gz", ns=(stamp, stamp), follow_symlinks=False)
    os.utime(outside / "segreto.js.gz", ns=(stamp, stamp))


class ClassServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="pelixar-server-"))
        cls.site = cls.scratch / "site"
        outside = cls.scratch / "outside"
        cls.site.mkdir()
        outside.mkdir()
        write_site(cls.site, outside)
        cls.served = ServedSite(cls.site)
        cls.port = cls.served.port

    @classmethod
    def tearDownClass(cls):
        errors = cls.served.stop()
        shutil.rmtree(cls.scratch)
        # Nothing a request does ends in a traceback.
        assert "Traceback" not in errors, errors

    def check_replies(self, cases):
        """Each raw request gets its status, with the safety headers; after a request that could
        not be read the connection is closed."""
        for name, raw, status in cases:
            with self.subTest(name):
                reply = exchange(self.port, raw)
                self.assertIsNotNone(reply, "the connection was dropped without a response")
                self.assertEqual(reply.status, status)
                self.assertEqual(reply.header("X-Content-Type-Options"), "nosniff")
                self.assertEqual(reply.header("Content-Security-Policy"), POLICY)
                self.assertEqual(reply.header("Server"), "Pelixar")
                self.assertEqual(reply.header("Cache-Control"), "no-cache")
                if status >= 400 and status != 404:
                    self.assertEqual(reply.header("Connection"), "close")

    def test_only_the_regular_files_inside_the_site_are_served(self):
        gz = "Accept-Encoding: gzip"
        cases = [
            # name, path, request headers, status, body
            ("the page", "/", [], 200, INDEX),
            ("the page gzipped", "/", [gz], 200, INDEX),
            ("a file", "/page.js", [], 200, PAGE_JS),
            ("a file gzipped", "/page.js", [gz], 200, PAGE_JS),
            ("a link to a file inside", "/dentro.js", [gz], 200, PAGE_JS),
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
                    self.assertNotIn(b"nota.txt", reply.body)
        self.assertEqual(get(self.port, "/sezione?a=1").header("Location"), "/sezione/?a=1")
        for path in ("/vecchio.js", "/stesso-tempo.js", "/collegato.js"):
            self.assertEqual(get(self.port, path, gz).header("Content-Encoding"), None, path)
        self.assertEqual(get(self.port, "/page.js", gz).header("Content-Encoding"), "gzip")

    def test_no_descriptor_is_left_open(self):
        descriptors = Path(f"/proc/{self.served.process.pid}/fd")

        def open_now():
            return len(list(descriptors.iterdir()))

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
        cases = [
            ("not HTTP", b"HELLO\r\n\r\n", 400),
            ("no version", b"GET /\r\n\r\n", 400),
            ("HTTP/1.1 without Host", b"GET / HTTP/1.1\r\n\r\n", 400),
            ("two Hosts", b"GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400),
            ("a field without a colon", b"GET / HTTP/1.1\r\nHost: a\r\nnonsense\r\n\r\n", 400),
            ("a space before the colon", b"GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400),
            ("a folded field", b"GET / HTTP/1.1\r\nHost: a\r\n folded\r\n\r\n", 400),
            ("a bad percent", b"GET /%zz HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a bad target", b"GET page.js HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a byte above ASCII", b"GET /\xe8 HTTP/1.1\r\nHost: a\r\n\r\n", 400),
            ("a body", b"GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\nhello", 400),
            ("a chunked body", b"GET / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400),
            ("a header too long", b"GET / HTTP/1.1\r\nHost: a\r\n" + long_field + b"\r\n", 431),
            ("HTTP/2 over text", b"GET / HTTP/2.0\r\nHost: a\r\n\r\n", 505),
            ("binary", bytes(range(256)) + b"\r\n\r\n", 400),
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
        gzipped = 0
        for _ in range(2000):
            if stop.is_set():
                break
            reply = get(self.port, address, "Accept-Encoding: gzip")
            self.assertEqual(reply.status, 200)
            self.assertEqual(len(reply.body), int(reply.header("Content-Length")))
            if reply.header("Content-Encoding") == "gzip":
                gzipped += 1
                # A .gz is only sent whole, and only the one made from the file as it was then.
                self.assertIn(gzip.decompress(reply.body), versions)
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
        print(f"rewritten file: {gzipped} responses gzipped during the writes", file=sys.stderr)

    def test_idle_connections_are_closed(self):
        cases = [("nothing sent", b""), ("a request line only", b"GET / HTTP/1.1\r\n"), ("half a line", b"GE")]
        connections = []
        for _, raw in cases:
            connection = socket.create_connection(("127.0.0.1", self.port), timeout=20)
            connection.sendall(raw)
            connections.append(connection)
        started = time.monotonic()
        for (name, _), connection in zip(cases, connections):
            with self.subTest(name), connection:
                # recv returns b"" once the server has closed its end (a timeout raises instead).
                self.assertEqual(connection.recv(100), b"")
                print(f"idle connection, {name}: closed after {time.monotonic() - started:.1f} s", file=sys.stderr)

    def test_port_in_use_or_out_of_range_is_one_line_and_exit_2(self):
        server = [sys.executable, SERVER]
        cases = [
            ("in use", [*server, self.site, str(self.port)], "già in uso"),
            ("in use, checked before the build", [*server, "--check", str(self.port)], "già in uso"),
            ("above the range", [*server, self.site, "70000"], "non è valida"),
            ("above the range, checked before the build", [*server, "--check", "70000", "--lan"], "non è valida"),
            ("zero", [*server, self.site, "0"], "non è valida"),
            ("not a number", [*server, self.site, "80a"], "non è valida"),
            ("no site in the folder", [*server, self.site / "senza-indice", str(free_port())], "non c'è il sito"),
            # As the teacher starts it: refused before anything is built.
            ("scripts/web, in use", [TOP / "scripts/web", "--serve", str(self.port)], "già in uso"),
            ("scripts/web, above the range", [TOP / "scripts/web", "--serve", "70000", "--lan"], "non è valida"),
        ]
        for name, command, words in cases:
            with self.subTest(name):
                run = subprocess.run(command, capture_output=True, text=True, timeout=20)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, "")
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertIn(words, run.stderr)


class BoundsTest(unittest.TestCase):
    """The server under an open file limit of 64: room for 24 connections and 8 responses at once."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="pelixar-server-")
        self.site = Path(self.scratch.name)
        (self.site / "index.html").write_bytes(INDEX)
        self.served = ServedSite(self.site, open_files=64)
        self.sockets = []

    def tearDown(self):
        for connection in self.sockets:
            connection.close()
        errors = self.served.stop()
        self.scratch.cleanup()
        self.assertNotIn("Too many open files", errors)
        self.assertNotIn("Traceback", errors)

    def connect(self, rcvbuf=None):
        connection = socket.socket()
        if rcvbuf:
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
        connection.settimeout(20)
        connection.connect(("127.0.0.1", self.served.port))
        self.sockets.append(connection)
        return connection

    def test_new_clients_are_served_past_more_idle_connections_than_the_limit_allows(self):
        for _ in range(100):
            self.connect().sendall(b"GET / HTTP/1.1\r\n")
        for attempt in range(5):
            with self.subTest(attempt=attempt):
                reply = get(self.served.port, "/")
                self.assertEqual((reply.status, reply.body), (200, INDEX))

    def test_requests_past_the_responses_in_progress_wait_their_turn(self):
        # Larger than what the system takes into a socket for a browser that reads nothing yet.
        big = bytes(range(256)) * 4096 * 5
        (self.site / "grande.bin").write_bytes(big)
        readers = [self.connect(rcvbuf=4096) for _ in range(12)]
        for reader in readers:
            reader.sendall(b"GET /grande.bin HTTP/1.1\r\nHost: a\r\n\r\n")
        fresh = self.connect()
        fresh.sendall(b"GET / HTTP/1.1\r\nHost: a\r\n\r\n")
        for reader in readers:
            with reader.makefile("rb") as stream:
                reply = read_reply(stream)
                self.assertEqual(reply.status, 200)
                self.assertEqual(reply.body, big)
        with fresh.makefile("rb") as stream:
            self.assertEqual(read_reply(stream).content(), INDEX)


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

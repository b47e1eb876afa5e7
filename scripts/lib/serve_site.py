#!/usr/bin/env python3
"""Serves the web page's site folder to the browsers of a class.

    serve_site.py FOLDER PORT [--lan]
    serve_site.py --check PORT [--lan]   only says whether it could listen on PORT

Without --lan it listens on this computer only (http://localhost:PORT/); with
--lan on every network the computer is on, and it prints the addresses to type
on the class's tablets.

It serves the regular files inside FOLDER and nothing else: no folder listing,
no file reached through a link that leads out of the folder, no hidden file.
Where the browser takes gzip and the build wrote FILE.gz beside FILE with the
same modification time (web/compress_site.py), and FILE still has the length
FILE.gz holds, it sends that instead; the
server itself compresses nothing and keeps no copy of any file, so a file
replaced on disk is what the next request gets. Files are sent with
"Cache-Control: no-cache" and an ETag, so that a new build is seen at once and
an unchanged file costs a 304.

It needs Python's standard library alone. One thread serves every connection
through the operating system's readiness events (selectors). A connection is closed when it has not completed a request
within a few seconds; the connections kept at once are bounded below the open
file limit, and when the bound is reached the longest idle one is closed to
make room, so that a new pupil is always answered.
"""

import collections
import email.utils
import errno
import os
import re
import resource
import selectors
import socket
import stat
import subprocess
import sys
import time
import urllib.parse
from pathlib import Path

# The policy every response carries: the page's own files, its WebAssembly,
# its inline icon (a data: address) and its service worker; nothing else.
CONTENT_SECURITY_POLICY = (
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'"
)
# The one-file page carries its script and style inline; its own <meta>
# policy allows exactly those by their hashes, which the header, sent for
# every file alike, cannot know.
SINGLE_FILE_PAGE = "pelixar.html"
SINGLE_FILE_POLICY = CONTENT_SECURITY_POLICY.replace(
    "script-src 'self' 'wasm-unsafe-eval'", "script-src 'self' 'wasm-unsafe-eval' 'unsafe-inline'"
).replace("style-src 'self'", "style-src 'self' 'unsafe-inline'")

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
}

IDLE_TIMEOUT = 5.0  # seconds a connection may wait with nothing sent of its next request
REQUEST_TIMEOUT = 10.0  # seconds it may take to send a whole request's header
SEND_TIMEOUT = 10.0  # seconds a response may wait with the browser taking none of it
RESPONSE_TIMEOUT = 60.0  # seconds a response may take in all, at the slowest a tablet takes the site
LINGER_TIMEOUT = 2.0  # seconds a closing connection's last bytes are read and dropped
MAX_HEADER_BYTES = 16384
# Responses in progress at once, each holding an open file and a buffer: an
# eighth of the open file limit, at most 128; the others wait their turn.
MOST_RESPONSES = 128
CHUNK = 262144
BACKLOG = 1024
MOST_CONNECTIONS = 4096
# File descriptors kept apart from the connections besides the files of the
# responses: the listening socket, the selector, the standard streams.
RESERVED_DESCRIPTORS = 32

REASONS = {
    200: "OK",
    301: "Moved Permanently",
    304: "Not Modified",
    400: "Bad Request",
    404: "Not Found",
    405: "Method Not Allowed",
    431: "Request Header Fields Too Large",
    500: "Internal Server Error",
    503: "Service Unavailable",
    505: "HTTP Version Not Supported",
}
# What a browser shows for an error, in the pupils' language.
ERROR_TEXTS = {
    400: "Richiesta non valida.",
    404: "Pagina non trovata.",
    405: "Metodo non consentito.",
    431: "Richiesta troppo lunga.",
    500: "Errore del server.",
    503: "Il server è occupato: riprovare fra poco.",
    505: "Versione di HTTP non supportata.",
}

TOKEN = re.compile(r"[!#$%&'*+\-.^_`|~0-9A-Za-z]+")
REQUEST_LINE = re.compile(r"([!#$%&'*+\-.^_`|~0-9A-Za-z]+) (\S+) HTTP/(\d)\.(\d)")
BAD_PERCENT = re.compile(r"%(?![0-9A-Fa-f]{2})")
TARGET_CHARACTERS = re.compile(r"[\x21-\x7e]+")


class Refused(Exception):
    """A request answered by an error status alone, its connection closed after it."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class Response:
    """A response's header bytes, and its body: a short text, or an open file's first bytes."""

    def __init__(self, head, text=b"", body_fd=None, body_size=0):
        self.head = head
        self.text = text
        self.body_fd = body_fd
        self.body_size = body_size


class Connection:
    """One browser's connection: what it sent, and where its response stands."""

    def __init__(self, sock):
        self.sock = sock
        self.received = bytearray()
        self.since = time.monotonic()  # when it began to wait for its next request
        self.state = "waiting"  # waiting, queued, sending, lingering, closed
        self.out = b""
        self.body_fd = None
        self.offset = 0
        self.remaining = 0
        self.keep_alive = False
        self.holds_response = False
        self.events = 0  # what the selector watches it for
        self.progress = 0.0
        self.began = 0.0


def parse_quality(parameters):
    """The q-value among a coding's parameters: 1 without one, None when it is not a number."""
    for parameter in parameters:
        name, _, value = parameter.partition("=")
        if name.strip().lower() == "q":
            try:
                quality = float(value.strip())
            except ValueError:
                return None
            return quality if 0 <= quality <= 1 else None
    return 1.0


def accepts_gzip(values):
    """Whether Accept-Encoding (all its fields) prefers gzip to no coding, by HTTP's rules."""
    if not values:
        return False
    qualities = {}
    for item in ",".join(values).split(","):
        coding, *parameters = item.split(";")
        coding = coding.strip().lower()
        if not coding:
            continue
        quality = parse_quality(parameters)
        if quality is not None:
            qualities[coding] = quality
    gzip_quality = qualities.get("gzip", qualities.get("x-gzip", qualities.get("*", 0.0)))
    # No coding at all is acceptable unless excluded; it is preferred only where a q-value says so.
    identity_quality = qualities.get("identity", qualities.get("*", 0.0))
    return gzip_quality > 0 and gzip_quality >= identity_quality


def entity_tags(value):
    """The entity tags of an If-None-Match field, without W/ (comparison is weak)."""
    return [tag.strip().removeprefix("W/") for tag in value.split(",") if tag.strip()]


def http_date(seconds):
    return email.utils.formatdate(seconds, usegmt=True)


class SiteServer:
    def __init__(self, folder, listener):
        self.folder = folder
        self.listener = listener
        self.selector = selectors.DefaultSelector()
        self.connections = {}
        self.waiting = collections.OrderedDict()  # connection -> None, the longest waiting first
        self.queue = collections.deque()  # connections with a request, waiting for a response's place
        self.pending = collections.deque()  # connections with a next request received already
        self.responses = 0
        self.listening = False
        self.listen_again_at = 0.0
        limit = open_file_limit()
        self.most_responses = max(4, min(MOST_RESPONSES, limit // 8))
        self.most_connections = max(16, min(MOST_CONNECTIONS, limit - self.most_responses - RESERVED_DESCRIPTORS))
        self.last_sweep = 0.0

    # The event loop.

    def serve_forever(self):
        self.listener.setblocking(False)
        self.start_listening()
        while True:
            for key, events in self.selector.select(0 if self.pending else 0.25):
                if key.data is None:
                    self.accept()
                else:
                    self.ready(key.data, events)
            for _ in range(len(self.pending)):
                connection = self.pending.popleft()
                if connection.state == "waiting":
                    self.ready(connection, 0)
            now = time.monotonic()
            if now - self.last_sweep >= 0.25:
                self.last_sweep = now
                self.sweep(now)

    def start_listening(self):
        if not self.listening:
            self.selector.register(self.listener, selectors.EVENT_READ, None)
            self.listening = True

    def stop_listening(self, until=0.0):
        if self.listening:
            self.selector.unregister(self.listener)
            self.listening = False
        self.listen_again_at = until

    def accept(self):
        for _ in range(64):
            if len(self.connections) >= self.most_connections and not self.make_room():
                self.stop_listening()
                return
            try:
                sock, _ = self.listener.accept()
            except BlockingIOError:
                return
            except OSError as error:
                if error.errno in (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM):
                    # Out of descriptors all the same: keep fewer connections.
                    self.most_connections = max(16, len(self.connections) - 16)
                    if not self.make_room():
                        self.stop_listening(time.monotonic() + 0.1)
                        return
                    continue
                if error.errno in (errno.ECONNABORTED, errno.EPROTO, errno.EPERM):
                    continue
                raise
            sock.setblocking(False)
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            connection = Connection(sock)
            self.connections[sock] = connection
            self.wait_for_request(connection)

    def make_room(self):
        """Closes the connection that has waited longest for a request; False when all are busy."""
        if not self.waiting:
            return False
        self.close(next(iter(self.waiting)))
        return True

    def sweep(self, now):
        """Closes the connections past their time."""
        for connection in list(self.waiting):
            limit = REQUEST_TIMEOUT if connection.received else IDLE_TIMEOUT
            if connection.state == "lingering":
                limit = LINGER_TIMEOUT
            if now - connection.since > limit:
                self.close(connection)
        for connection in [c for c in self.connections.values() if c.state == "sending"]:
            if now - connection.progress > SEND_TIMEOUT or now - connection.began > RESPONSE_TIMEOUT:
                self.close(connection)
        if not self.listening and now >= self.listen_again_at and len(self.connections) < self.most_connections:
            self.start_listening()

    def ready(self, connection, events):
        try:
            if connection.state == "waiting" and not events:
                self.take_request(connection)
            elif connection.state in ("waiting", "lingering") and events & selectors.EVENT_READ:
                self.receive(connection)
            elif connection.state == "sending" and events & selectors.EVENT_WRITE:
                self.send(connection)
        except OSError:
            self.close(connection)
        except Exception as error:  # noqa: BLE001 - one bad connection never stops the class's server
            print(f"serve_site.py: {type(error).__name__}: {error}", file=sys.stderr, flush=True)
            self.close(connection)

    # One connection's life.

    def wait_for_request(self, connection):
        connection.state = "waiting"
        connection.since = time.monotonic()
        self.waiting[connection] = None
        self.waiting.move_to_end(connection)
        if connection.received:
            # The next request came with the last one: nothing more is read
            # until it is answered, so that what is kept stays small.
            self.watch(connection, 0)
            self.pending.append(connection)
        else:
            self.watch(connection, selectors.EVENT_READ)

    def watch(self, connection, events):
        if events == connection.events:
            return
        if not events:
            self.selector.unregister(connection.sock)
        elif connection.events:
            self.selector.modify(connection.sock, events, connection)
        else:
            self.selector.register(connection.sock, events, connection)
        connection.events = events

    def receive(self, connection):
        try:
            data = connection.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return
        if not data:
            self.close(connection)
            return
        if connection.state == "lingering":
            return
        connection.received += data
        self.take_request(connection)

    def take_request(self, connection):
        """Answers the request received whole, if there is one."""
        # Empty lines before a request are ignored.
        while connection.received[:2] == b"\r\n" or connection.received[:1] == b"\n":
            del connection.received[: 2 if connection.received[:1] == b"\r" else 1]
        end = header_end(connection.received)
        if end is None or end > MAX_HEADER_BYTES:
            if len(connection.received) > MAX_HEADER_BYTES:
                self.respond(connection, self.error(431, close=True), keep_alive=False)
            else:
                self.watch(connection, selectors.EVENT_READ)
            return
        self.waiting.pop(connection, None)
        if self.responses >= self.most_responses:
            connection.state = "queued"
            self.watch(connection, 0)
            self.queue.append(connection)
            return
        header = bytes(connection.received[:end])
        del connection.received[: len(header)]
        try:
            response, keep_alive = self.answer(header.decode("latin-1"))
        except Refused as bad:
            response, keep_alive = self.error(bad.status, close=True), False
        self.respond(connection, response, keep_alive)

    def respond(self, connection, response, keep_alive):
        self.waiting.pop(connection, None)
        connection.state = "sending"
        connection.keep_alive = keep_alive
        connection.out = response.head + response.text
        connection.body_fd = response.body_fd
        connection.offset = 0
        connection.remaining = response.body_size
        connection.progress = connection.began = time.monotonic()
        connection.holds_response = True
        self.responses += 1
        self.send(connection)

    def send(self, connection):
        while True:
            if connection.remaining and len(connection.out) < CHUNK:
                chunk = os.pread(connection.body_fd, min(CHUNK, connection.remaining), connection.offset)
                if not chunk:
                    # The file got shorter than the length already sent: the
                    # browser must not take what it has for the whole file.
                    self.close(connection)
                    return
                connection.offset += len(chunk)
                connection.remaining -= len(chunk)
                connection.out = bytes(connection.out) + chunk
            if not connection.out:
                self.response_done(connection)
                return
            try:
                sent = connection.sock.send(connection.out)
            except (BlockingIOError, InterruptedError):
                sent = 0
            if sent:
                connection.progress = time.monotonic()
                connection.out = memoryview(connection.out)[sent:]
            if connection.out:
                self.watch(connection, selectors.EVENT_WRITE)
                return

    def response_done(self, connection):
        self.release_response(connection)
        if connection.keep_alive:
            self.wait_for_request(connection)
        else:
            self.linger(connection)
        self.next_in_queue()

    def release_response(self, connection):
        if connection.holds_response:
            connection.holds_response = False
            self.responses -= 1
        if connection.body_fd is not None:
            os.close(connection.body_fd)
            connection.body_fd = None

    def next_in_queue(self):
        """Hands the places of finished responses to the requests waiting for one, in their order."""
        for _ in range(min(len(self.queue), self.most_responses - self.responses)):
            connection = self.queue.popleft()
            if connection.state == "queued":
                connection.state = "waiting"
                self.pending.append(connection)

    def linger(self, connection):
        """Ends the connection after the response: what the browser still sends is read and dropped
        for a moment, so that closing does not reset the connection before it has read the response."""
        try:
            connection.sock.shutdown(socket.SHUT_WR)
        except OSError:
            self.close(connection)
            return
        connection.state = "lingering"
        connection.since = time.monotonic()
        connection.received.clear()
        self.waiting[connection] = None
        self.waiting.move_to_end(connection)
        self.watch(connection, selectors.EVENT_READ)

    def close(self, connection):
        self.release_response(connection)
        connection.state = "closed"
        self.waiting.pop(connection, None)
        if self.connections.pop(connection.sock, None) is not None:
            self.watch(connection, 0)
            connection.sock.close()
        self.next_in_queue()
        if not self.listening and time.monotonic() >= self.listen_again_at:
            self.start_listening()

    # Requests and responses.

    def answer(self, header):
        """The response to a request's header, and whether the connection stays open after it."""
        lines = header.replace("\r\n", "\n").split("\n")
        match = REQUEST_LINE.fullmatch(lines[0])
        if not match:
            raise Refused(400)
        method, target, major, minor = match.groups()
        if major != "1":
            raise Refused(505)
        fields = collections.defaultdict(list)
        for line in lines[1:]:
            if not line:
                continue
            name, colon, value = line.partition(":")
            if not colon or not TOKEN.fullmatch(name):
                raise Refused(400)  # also a folded line and a space before the colon
            fields[name.lower()].append(value.strip(" \t"))
        if minor != "0" and len(fields.get("host", [])) != 1:
            raise Refused(400)
        if method not in ("GET", "HEAD"):
            return self.error(405, [("Allow", "GET, HEAD")], close=True), False
        if "transfer-encoding" in fields or any(v != "0" for v in fields.get("content-length", [])):
            raise Refused(400)  # a body, which no request for a file has
        connection_options = {t.strip().lower() for v in fields.get("connection", []) for t in v.split(",")}
        keep_alive = minor != "0" and "close" not in connection_options
        response = self.file_response(target, fields, method == "HEAD", keep_alive)
        if method == "HEAD":
            response.text = b""
        return response, keep_alive

    def file_response(self, target, fields, head_only, keep_alive):
        closing = not keep_alive
        path, query = request_path(target)
        names = path.split("/")[1:]
        folder = names[-1] == ""
        if folder:
            names = names[:-1]
        if any(not n or n.startswith(".") or not n.isprintable() for n in names):
            return self.error(404, close=closing)
        root = os.path.realpath(self.folder)
        wanted = os.path.join(root, *names, "index.html") if folder else os.path.join(root, *names)
        opened = open_inside(root, wanted)
        if opened is None:
            return self.error(404, close=closing)
        fd, info, real = opened
        if stat.S_ISDIR(info.st_mode):
            os.close(fd)
            index = open_inside(root, os.path.join(real, "index.html"))
            if index is None:
                return self.error(404, close=closing)
            os.close(index[0])
            if not stat.S_ISREG(index[1].st_mode):
                return self.error(404, close=closing)
            location = urllib.parse.quote(path + "/") + ("?" + query if query else "")
            return self.error(301, [("Location", location)], close=closing)
        if not stat.S_ISREG(info.st_mode):
            os.close(fd)
            return self.error(404, close=closing)

        headers = [
            ("Content-Type", CONTENT_TYPES.get(os.path.splitext(real)[1].lower(), "application/octet-stream")),
            ("Last-Modified", http_date(info.st_mtime)),
        ]
        etag = f'"{info.st_mtime_ns:x}-{info.st_size:x}'
        if accepts_gzip(fields.get("accept-encoding")):
            try:
                compressed = open_inside(root, real + ".gz")
            except Refused:
                os.close(fd)
                raise
            if compressed is not None:
                try:
                    fresh = made_from(compressed[0], compressed[1], info)
                except OSError:
                    fresh = False
                if fresh:
                    # Written by the build from this very file.
                    os.close(fd)
                    fd, info = compressed[0], compressed[1]
                    headers.append(("Content-Encoding", "gzip"))
                    etag += "-gzip"
                else:
                    os.close(compressed[0])
        etag += '"'
        headers += [("ETag", etag), ("Vary", "Accept-Encoding")]
        if closing:
            headers.append(("Connection", "close"))
        policy = SINGLE_FILE_POLICY if not folder and names == [SINGLE_FILE_PAGE] else CONTENT_SECURITY_POLICY

        if not_modified(fields, etag, info.st_mtime):
            os.close(fd)
            return Response(self.head(304, headers, policy=policy))
        headers.append(("Content-Length", str(info.st_size)))
        head = self.head(200, headers, policy=policy)
        if head_only:
            os.close(fd)
            return Response(head)
        return Response(head, body_fd=fd, body_size=info.st_size)

    def error(self, status, headers=(), close=False):
        """A short text for the browser to show, and the status; close says the connection ends after it."""
        body = (ERROR_TEXTS.get(status, REASONS[status]) + "\n").encode("utf-8")
        headers = [*headers, ("Content-Type", "text/plain; charset=utf-8"), ("Content-Length", str(len(body)))]
        if close:
            headers.append(("Connection", "close"))
        return Response(self.head(status, headers), body)

    def head(self, status, headers, policy=CONTENT_SECURITY_POLICY):
        lines = [
            f"HTTP/1.1 {status} {REASONS[status]}",
            f"Date: {http_date(time.time())}",
            "Server: Pelixar",
            "Cache-Control: no-cache",
            "X-Content-Type-Options: nosniff",
            f"Content-Security-Policy: {policy}",
            "Referrer-Policy: no-referrer",
        ]
        lines += [f"{name}: {value}" for name, value in headers]
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def header_end(received):
    """The length of the request's header, blank line included, once it is all there."""
    # A line end is CR LF or a bare LF; the blank line ends with LF either way.
    ends = [(i, n) for i, n in ((received.find(b"\n\r\n"), 3), (received.find(b"\n\n"), 2)) if i >= 0]
    if not ends:
        return None
    at, length = min(ends)
    return at + length


def request_path(target):
    """The path a request's target names, percent-decoded, and its query."""
    if not TARGET_CHARACTERS.fullmatch(target):
        raise Refused(400)
    if not target.startswith("/"):
        parts = urllib.parse.urlsplit(target)
        if parts.scheme.lower() not in ("http", "https") or not parts.netloc:
            raise Refused(400)
        target = (parts.path or "/") + ("?" + parts.query if parts.query else "")
    path, _, query = target.partition("?")
    path = path.partition("#")[0]
    if BAD_PERCENT.search(path):
        raise Refused(400)
    try:
        decoded = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        decoded = "/\0"  # names no file
    return decoded, query


def open_inside(root, path):
    """An open descriptor of path, its status and its real path, when it lies inside root (the real
    path of the site folder) once every link is followed; None otherwise."""
    try:
        real = os.path.realpath(path)
        if real != root and not real.startswith(root + os.sep):
            return None
        fd = os.open(real, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC)
    except (OSError, ValueError) as error:
        if getattr(error, "errno", None) in (errno.EMFILE, errno.ENFILE):
            # The file is there but cannot be opened now: not a 404, which a
            # service worker would keep.
            raise Refused(503) from error
        return None
    try:
        return fd, os.fstat(fd), real
    except OSError:
        os.close(fd)
        raise


def made_from(compressed_fd, compressed, original):
    """Whether a .gz was written from the original as it is now: a regular file with its time
    stamp, holding its length (gzip's last four bytes)."""
    if not stat.S_ISREG(compressed.st_mode) or compressed.st_mtime_ns != original.st_mtime_ns:
        return False
    if compressed.st_size < 18:
        return False
    trailer = os.pread(compressed_fd, 4, compressed.st_size - 4)
    return len(trailer) == 4 and int.from_bytes(trailer, "little") == original.st_size % 2**32


def not_modified(fields, etag, mtime):
    if "if-none-match" in fields:
        tags = entity_tags(",".join(fields["if-none-match"]))
        return "*" in tags or etag in tags
    for value in fields.get("if-modified-since", []):
        try:
            since = email.utils.parsedate_to_datetime(value).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            continue
        return int(mtime) <= since
    return False


def open_file_limit():
    """The open file limit, first raised to the hard limit (at most 8192) where that is higher."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = 8192 if hard == resource.RLIM_INFINITY else min(hard, 8192)
    if soft != resource.RLIM_INFINITY and soft < wanted:
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
            soft = wanted
        except (ValueError, OSError):
            pass
    return 8192 if soft == resource.RLIM_INFINITY else soft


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


def refuse(message):
    """Ends the program with one line for the teacher."""
    print(message, file=sys.stderr, flush=True)
    sys.exit(2)


def listen(address, port):
    """The listening socket, or the program ends with one line saying why it cannot listen."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind((address, port))
        listener.listen(BACKLOG)
    except OSError as error:
        listener.close()
        if error.errno == errno.EADDRINUSE:
            other = port + 1 if port < 65535 else 8000
            refuse(
                f"La porta {port} è già in uso da un altro programma (forse il sito è già servito): "
                f"sceglierne un'altra, per esempio scripts/web --serve {other}"
            )
        if error.errno == errno.EACCES:
            refuse(
                f"La porta {port} è riservata all'amministratore del computer: "
                "sceglierne una da 1024 in su, per esempio scripts/web --serve 8000"
            )
        refuse(f"Non si può servire il sito sulla porta {port}: {error.strerror}.")
    return listener


def port_number(text):
    """The port named by text, or the program ends with one line saying it is not one."""
    if not text.isascii() or not text.isdigit() or not 1 <= int(text) <= 65535:
        shown = text if text.isascii() and text.isdigit() and len(text) < 20 else repr(text[:20])
        refuse(f"La porta {shown} non è valida: serve un numero da 1 a 65535, per esempio scripts/web --serve 8000")
    return int(text)


def main():
    arguments = sys.argv[1:]
    lan = "--lan" in arguments
    arguments = [a for a in arguments if a != "--lan"]
    if len(arguments) != 2:
        refuse("Uso: serve_site.py CARTELLA PORTA [--lan]")
    folder, port_text = arguments
    port = port_number(port_text)
    address = "0.0.0.0" if lan else "127.0.0.1"
    if folder == "--check":
        # Before a long build: the port can be listened on now.
        listen(address, port).close()
        return
    if not (Path(folder) / "index.html").is_file():
        refuse(f"Nella cartella {folder} non c'è il sito (index.html): costruirlo prima con scripts/web")
    listener = listen(address, port)
    if lan:
        print(f"Il sito {folder} è servito sulla rete della scuola; sui tablet aprire:")
        for address in lan_addresses() or ["(nessuna rete trovata: il computer è collegato?)"]:
            print(f"    http://{address}:{port}/")
    else:
        print(f"Il sito {folder} è servito su questo computer: aprire http://localhost:{port}/")
    print("Ctrl+C lo ferma.", flush=True)
    try:
        SiteServer(folder, listener).serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

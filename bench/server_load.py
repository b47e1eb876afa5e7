#!/usr/bin/env python3
"""A class's load and attacks on the class server (pelixar-headless --servi), on 127.0.0.1.

    server_load.py --server PELIXAR_HEADLESS [SITE]

Serves SITE (build-web/ as scripts/web writes it; without it, a site of the
same files' sizes made here) and prints its figures beside their goals:
- 100 pupils' browsers loading the whole site at once, each on a connection
  of its own from an address of its own, taking gzip as a browser does: how
  long until the last is done;
- under each attack, for a few seconds, the slowest answer a normal client
  (from another address of the loopback) got, asking every 0.2 s: slowloris
  (headers sent a byte at a time), a slow body, slow readers (slowhttptest
  from Debian's slowhttptest package where it is installed, a small attacker
  of this file's own otherwise), 200 clients that ask for the biggest file and
  never read, and 1,000 idle connections from 100 addresses under an open
  file limit of 1,024;
- the server's peak memory (its resident set at its largest) over the run.
The times are figures to read, not pass marks; the run fails only when a
response is wrong or the normal client is never served.
"""

import gzip
import http.client
import random
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
COMPRESS = TOP / "web/compress_site.py"
PUPILS = 100
IDLE = 1000
IDLE_ADDRESSES = 100
NEVER_READING = 200
ATTACK_SECONDS = 4
NORMAL_CLIENT = "127.0.0.2"
OPEN_FILES = 1024
BROWSER_ENCODINGS = "gzip, deflate, br, zstd"

# The files of a built site and their sizes, for a run without one.
MADE_UP_SITE = {
    "index.html": 1400,
    "page.js": 20000,
    "voice.js": 3200,
    "pelixar.css": 2500,
    "pelixar-core.js": 39000,
    "pelixar-core.wasm": 210000,
    "pelixar.webmanifest": 650,
    "service-worker.js": 2000,
    "pelixar-192.png": 6500,
    "pelixar-512.png": 14000,
}


def make_site(folder):
    words = [b"pelixar", b"function", b"return", b"figura", b"area", b"(", b")", b";", b"\n", b"const", b"=", b"1"]
    chooser = random.Random(7)
    for name, size in MADE_UP_SITE.items():
        if name.endswith(".png"):
            data = chooser.randbytes(size)
        elif name.endswith(".wasm"):
            data = b"\0asm\1\0\0\0" + bytes(chooser.choice(range(40)) for _ in range(size - 8))
        else:
            data = b" ".join(chooser.choice(words) for _ in range(size // 4))[:size]
        (folder / name).write_bytes(data)
    subprocess.run([sys.executable, COMPRESS, folder], check=True)


def site_files(folder):
    """What a first visit fetches: the page and every file its service worker keeps."""
    names = sorted(
        p.name
        for p in folder.iterdir()
        if p.is_file() and not p.name.startswith(".") and p.suffix != ".gz" and p.name != "pelixar.html"
    )
    return {"/": (folder / "index.html").read_bytes(), **{f"/{n}": (folder / n).read_bytes() for n in names}}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_server(server, folder, open_files=None):
    def limit():
        if open_files:
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))

    process = subprocess.Popen(
        [server, "--servi", "--sito", folder, "--porta", str(free_port())],
        stdout=subprocess.PIPE,
        preexec_fn=limit,
        text=True,
    )
    printed = ""
    while "http://" not in printed:
        line = process.stdout.readline()
        if not line:
            raise Failure("the server did not start")
        printed += line
    return process, int(printed.split("http://localhost:")[1].split("/")[0])


def stop_server(process):
    """Stops the server; its peak resident memory in KB."""
    peak = 0
    for line in Path(f"/proc/{process.pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            peak = int(line.split()[1])
    process.terminate()
    process.wait(timeout=10)
    process.stdout.close()
    return peak


class Failure(Exception):
    pass


def load_site(port, files, results, start, pupil):
    """One pupil's browser: every file in turn on one kept-open connection, from the
    pupil's own address (a tablet of its own)."""
    start.wait()
    began = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30, source_address=(f"127.0.2.{1 + pupil}", 0))
    received = 0
    try:
        for path, expected in files.items():
            connection.request("GET", path, headers={"Accept-Encoding": BROWSER_ENCODINGS})
            response = connection.getresponse()
            body = response.read()
            received += len(body)
            if response.getheader("Content-Encoding") == "gzip":
                body = gzip.decompress(body)
            if response.status != 200 or body != expected:
                raise Failure(f"{path}: {response.status}, {len(body)} bytes")
        results.append((time.monotonic() - began, received))
    except (OSError, http.client.HTTPException, Failure) as error:
        results.append(error)
    finally:
        connection.close()


def whole_class(port, files):
    results = []
    start = threading.Barrier(PUPILS + 1)
    pupils = [threading.Thread(target=load_site, args=(port, files, results, start, n)) for n in range(PUPILS)]
    for pupil in pupils:
        pupil.start()
    start.wait()
    began = time.monotonic()
    for pupil in pupils:
        pupil.join()
    elapsed = time.monotonic() - began
    failures = [r for r in results if isinstance(r, Exception)]
    if failures:
        raise Failure(f"{len(failures)} of {PUPILS} browsers failed, first: {failures[0]}")
    times = [t for t, _ in results]
    received = sum(n for _, n in results)
    return elapsed, statistics.median(times), received


def served_within(port, expected, timeout=30):
    """How long a normal client waits for the page, from an address of its own."""
    began = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(NORMAL_CLIENT, 0)) as c:
            c.sendall(b"GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
            received = b""
            while chunk := c.recv(65536):
                received += chunk
    except OSError as error:
        raise Failure(f"the normal client was not served: {error}") from error
    if not received.startswith(b"HTTP/1.1 200 ") or not received.endswith(expected):
        raise Failure(f"the normal client got {received[:40]!r}")
    return time.monotonic() - began


def slowest_answer_during(port, expected, seconds):
    """The slowest of the normal client's requests, one every 0.2 s for that long."""
    slowest = 0.0
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        slowest = max(slowest, served_within(port, expected))
        time.sleep(0.2)
    return slowest


class Attack:
    """Connections that hold the server in one way, opened and fed on a thread of their own."""

    def __init__(self, port, kind, count, addresses=1, biggest="/"):
        self.port, self.kind, self.count, self.addresses, self.biggest = port, kind, count, addresses, biggest
        self.stop = threading.Event()
        self.opened = 0
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def open(self, n):
        connection = socket.socket()
        if self.kind == "never-read":
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        connection.setblocking(True)
        connection.settimeout(5)
        connection.bind((f"127.0.1.{1 + n % self.addresses}", 0))
        connection.connect(("127.0.0.1", self.port))
        first = {
            "slowloris": b"GET / HTTP/1.1\r\nHost: a\r\n",
            "slow-body": b"POST / HTTP/1.1\r\nHost: a\r\nContent-Length: 1000000\r\n\r\n",
            "never-read": f"GET {self.biggest} HTTP/1.1\r\nHost: a\r\n\r\n".encode(),
            "idle": b"",
        }[self.kind]
        connection.sendall(first)
        return connection

    def run(self):
        connections = []
        try:
            while not self.stop.is_set() and len(connections) < self.count:
                try:
                    connections.append(self.open(len(connections)))
                    self.opened += 1
                except OSError:
                    time.sleep(0.01)
            # Each keeps to its way: a byte of header or body now and then.
            while not self.stop.wait(0.5):
                for connection in connections:
                    try:
                        if self.kind == "slowloris":
                            connection.send(b"X-a: b\r\n")
                        elif self.kind == "slow-body":
                            connection.send(b"a")
                    except OSError:
                        pass
        finally:
            for connection in connections:
                connection.close()

    def end(self):
        self.stop.set()
        self.thread.join()


def slowhttptest(port, mode):
    """slowhttptest's own attack of that mode, where the package is installed."""
    if shutil.which("slowhttptest") is None:
        return None
    options = {"slowloris": ["-H"], "slow-body": ["-B", "-s", "1000000"], "slow-read": ["-X", "-k", "2", "-n", "3", "-z", "32"]}
    return subprocess.Popen(
        ["slowhttptest", *options[mode], "-c", "500", "-r", "200", "-i", "1", "-l", str(ATTACK_SECONDS + 2),
         "-u", f"http://127.0.0.1:{port}/", "-p", "3"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )


def under_attack(port, files, kind, how_many, **where):
    """The slowest normal answer while the attack holds its connections."""
    tool = slowhttptest(port, kind) if kind in ("slowloris", "slow-body", "slow-read") else None
    attack = None if tool else Attack(port, "never-read" if kind == "slow-read" else kind, how_many, **where)
    try:
        time.sleep(1)
        return slowest_answer_during(port, files["/"], ATTACK_SECONDS), ("slowhttptest" if tool else "own attacker")
    finally:
        if tool:
            tool.terminate()
            tool.wait(timeout=10)
        else:
            attack.end()


def figure(name, measured, goal, unit="s"):
    verdict = "met" if measured <= goal else "MISSED"
    print(f"{name:<66} {measured:8.3f} {unit} {goal:8.1f} {unit}  {verdict}", flush=True)


def main():
    arguments = sys.argv[1:]
    if len(arguments) not in (2, 3) or arguments[0] != "--server":
        sys.exit("usage: server_load.py --server PELIXAR_HEADLESS [SITE]")
    server = arguments[1]
    with tempfile.TemporaryDirectory(prefix="pelixar-load-") as scratch:
        if len(arguments) == 3:
            folder = Path(arguments[2])
        else:
            folder = Path(scratch)
            make_site(folder)
        files = site_files(folder)
        biggest = max(files, key=lambda path: len(files[path]))
        size = sum(len(b) for b in files.values())
        print(f"class server, {len(files)} files of {size / 1024:.0f} KB from {folder}")
        print(f"{'figure':<66} {'measured':>10} {'goal':>10}")
        peaks = []
        try:
            process, port = start_server(server, folder)
            try:
                elapsed, median, received = whole_class(port, files)
                figure(f"{PUPILS} browsers loading the whole site at once, the last", elapsed, 3.0)
                print(f"    (median browser {median:.2f} s, {received / 2**20:.1f} MB sent, gzip where it helps)")
                for kind, name in (("slowloris", "slowloris"), ("slow-body", "a slow body"), ("slow-read", "slow readers")):
                    slowest, by = under_attack(port, files, kind, 500, addresses=50, biggest=biggest)
                    figure(f"a normal client's slowest answer under {name} ({by})", slowest, 1.0)
                slowest, _ = under_attack(port, files, "never-read", NEVER_READING, biggest=biggest, addresses=20)
                figure(f"a normal client's slowest answer past {NEVER_READING} clients that never read", slowest, 1.0)
            finally:
                peaks.append(stop_server(process))
            soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
            if hard != resource.RLIM_INFINITY and hard < IDLE + 200:
                print(f"{IDLE} idle connections: not measured, this process may not open that many")
            else:
                resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, IDLE + 200), hard))
                process, port = start_server(server, folder, OPEN_FILES)
                try:
                    slowest, _ = under_attack(port, files, "idle", IDLE, addresses=IDLE_ADDRESSES)
                    figure(f"a normal client's slowest answer past {IDLE} idle connections, ulimit -n {OPEN_FILES}", slowest, 1.0)
                finally:
                    peaks.append(stop_server(process))
            print(f"{'peak memory of the server':<66} {max(peaks) / 1024:8.2f} MB")
        except Failure as failure:
            print(f"server_load.py: {failure}", file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A class's load on the class server (scripts/lib/serve_site.py), on 127.0.0.1.

    server_load.py [SITE]

Serves SITE (build-web/ as scripts/web writes it; without it, a site of the
same files' sizes made here) and prints three figures beside their goals:
- 100 pupils' browsers loading the whole site at once, each on a connection
  of its own, taking gzip as a browser does: how long until the last is done;
- 1,000 idle connections that sent half a request, under an open file limit
  of 1,024: how long a new client then waits for the page, and how much of a
  core the server uses while they sit there;
- a connection that sends nothing, and one that sends half a request: how
  long the server keeps them open.
The times are figures to read, not pass marks; the run fails only when a
response is wrong or a client is never served.
"""

import gzip
import http.client
import os
import random
import resource
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

TOP = Path(__file__).resolve().parents[1]
SERVER = TOP / "scripts/lib/serve_site.py"
COMPRESS = TOP / "web/compress_site.py"
PUPILS = 100
IDLE = 1000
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


def start_server(folder, open_files=None):
    port = free_port()

    def limit():
        if open_files:
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))

    process = subprocess.Popen(
        [sys.executable, SERVER, folder, str(port)], stdout=subprocess.PIPE, preexec_fn=limit, text=True
    )
    process.stdout.readline()
    return process, port


def stop_server(process):
    process.terminate()
    process.wait(timeout=10)


class Failure(Exception):
    pass


def load_site(port, files, results, start):
    """One pupil's browser: every file in turn on one kept-open connection."""
    start.wait()
    began = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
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
    pupils = [threading.Thread(target=load_site, args=(port, files, results, start)) for _ in range(PUPILS)]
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


def served_within(port, path, expected, timeout=30):
    began = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        connection.request("GET", path)
        response = connection.getresponse()
        if response.status != 200 or response.read() != expected:
            raise Failure(f"the new client got {response.status}")
    except OSError as error:
        raise Failure(f"the new client was not served: {error}") from error
    finally:
        connection.close()
    return time.monotonic() - began


def cpu_seconds(pid):
    """The processor time a process has used, user and system."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def past_idle_connections(folder, files):
    """The slowest of five new clients after 1,000 idle connections, how many of those the server
    closed to make room, and the share of a core it used while they sat idle; None where this
    process may not open that many."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < IDLE + 100:
        return None
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, IDLE + 100), hard))
    process, port = start_server(folder, OPEN_FILES)
    idle = []
    try:
        for _ in range(IDLE):
            connection = socket.create_connection(("127.0.0.1", port), timeout=30)
            connection.sendall(b"GET / HTTP/1.1\r\n")
            idle.append(connection)
        waits = [served_within(port, "/", files["/"]) for _ in range(5)]
        # The server's processor time while they sit there: it waits, it does not spin.
        used = cpu_seconds(process.pid)
        time.sleep(2)
        busy = (cpu_seconds(process.pid) - used) / 2
        closed = 0
        for connection in idle:
            connection.setblocking(False)
            try:
                closed += connection.recv(1) == b""
            except BlockingIOError:
                pass
            except OSError:
                closed += 1
        return max(waits), closed, busy
    finally:
        for connection in idle:
            connection.close()
        stop_server(process)


def open_probes(port):
    probes = []
    for sent in (b"", b"GET / HTTP/1.1\r\n"):
        probe = socket.create_connection(("127.0.0.1", port), timeout=30)
        probe.sendall(sent)
        probes.append(probe)
    return time.monotonic(), probes


def closed_after(began, probe):
    with probe:
        try:
            if probe.recv(1) != b"":
                raise Failure("the server answered half a request")
        except TimeoutError as error:
            raise Failure("an idle connection was still open after 30 s") from error
        return time.monotonic() - began


def figure(name, measured, goal):
    verdict = "met" if measured <= goal else "MISSED"
    print(f"{name:<62} {measured:8.3f} s {goal:8.1f} s  {verdict}", flush=True)


def main():
    if len(sys.argv) > 2:
        sys.exit("usage: server_load.py [SITE]")
    with tempfile.TemporaryDirectory(prefix="pelixar-load-") as scratch:
        if len(sys.argv) == 2:
            folder = Path(sys.argv[1])
        else:
            folder = Path(scratch)
            make_site(folder)
        files = site_files(folder)
        size = sum(len(b) for b in files.values())
        print(f"class server, {len(files)} files of {size / 1024:.0f} KB from {folder}")
        print(f"{'figure':<62} {'measured':>10} {'goal':>10}")
        try:
            process, port = start_server(folder)
            try:
                probes_opened, probes = open_probes(port)
                elapsed, median, received = whole_class(port, files)
                figure(f"{PUPILS} browsers loading the whole site at once, the last", elapsed, 3.0)
                print(f"    (median browser {median:.2f} s, {received / 2**20:.1f} MB sent, gzip where it helps)")
                nothing, partial = (closed_after(probes_opened, p) for p in probes)
                figure("a connection that sends nothing, closed after", nothing, 15.0)
                figure("a connection with half a request, closed after", partial, 15.0)
            finally:
                stop_server(process)
            past = past_idle_connections(folder, files)
            if past is None:
                print(f"a new client after {IDLE} idle connections: not measured, the open file limit is too low")
            else:
                figure(f"a new client after {IDLE} idle connections, ulimit -n {OPEN_FILES}", past[0], 1.0)
                print(f"    ({past[1]} of the idle connections closed by the server to make room;")
                print(f"    meanwhile the server used {100 * past[2]:.1f}% of a core)")
        except Failure as failure:
            print(f"server_load.py: {failure}", file=sys.stderr)
            sys.exit(1)


if __name__ == "__main__":
    main()

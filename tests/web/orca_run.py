#!/usr/bin/env python3
"""The web page read by a real screen reader: Orca reading Chromium on a
virtual display, with the keys of a pupil typed at the page.

What Orca says is read from its debug file, where every utterance stands as a
"SPEECH OUTPUT:" line whether or not a synthesiser is there: Orca runs with
speech on and no speech server, since without an audio device the speech
server would block it. The live region's utterances are told from Orca's echo
of the keys typed by their form (an echo ends in a blank inside its quotes).

The run goes through the first exercise as a pupil who cannot see would: the
title, the menu, no demo, the six cuts, a wrong answer, the correction and the
right answer with its points. At each step it waits until Orca has said what the headless
driver says the voice says for the same keys (pelixar-headless --voce), and it
fails when Orca leaves one out or says one that the voice does not.

Usage: orca_run.py HEADLESS SITE_FOLDER [--print]
Needs Xvfb, xdotool, dbus-run-session, Orca, at-spi2-core and Chromium; run as
root it starts Chromium without its sandbox, which does not start as root.
"""

import contextlib
import functools
import http.server
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The pupil's keys, step by step: each a text to type ("\n" is Enter).
STEPS = [
    "",            # the title, before any key
    "\n",          # to the menu
    "1\n",         # the first exercise
    "n\n",         # no demo: the cuts begin
    "\n", "\n", "\n", "\n", "\n", "\n",  # the six cuts
    "Triangolo\n",  # wrong: a capital T only
    "\n",          # past the report of the wrong answer
    "\n",          # past the correction
    "triangolo\n",  # right: its points
]

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*)?$")
STEP_TIMEOUT_S = 8
SETTLE_S = 1.0


def voice_lines(headless, keys):
    """What the voice says for keys, by the headless driver."""
    run = subprocess.run([headless, "--voce"], input=keys.encode(), capture_output=True, check=True)
    return [line[len("voce: "):] for line in run.stdout.decode().splitlines() if line.startswith("voce: ")]


def heard_lines(debug_file, first):
    """The live region's utterances Orca has said so far, from the first one
    equal to first: before it Orca says the window, the page's landmarks and
    its own start."""
    heard = []
    try:
        text = debug_file.read_text(encoding="utf-8", errors="replace")
    except FileNotFoundError:
        return heard
    for line in text.splitlines():
        match = SPOKEN.search(line)
        if not match or match.group(1).endswith(" "):
            continue  # not speech, or the echo of a key typed
        # The zero-width space that keeps a live region's addition from
        # equalling the one before is not heard.
        heard.append(match.group(1).replace("\u200b", "").replace("\\u200b", ""))
    start = next((i for i, line in enumerate(heard) if line == first), len(heard))
    return heard[start:]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/index.html"
    finally:
        server.shutdown()


def start_display(env):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        env["DISPLAY"] = ":" + numbers.readline().strip()
    return xvfb


def italian_locale(work):
    """Orca speaking Italian, as it does for an Italian pupil: the locale made
    here when the system has none (it changes only Orca's own words)."""
    made = work / "locales"
    made.mkdir()
    localedef = subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", str(made / "it_IT.UTF-8")],
                               capture_output=True)
    if localedef.returncode in (0, 1) and (made / "it_IT.UTF-8").exists():
        return {"LOCPATH": str(made), "LANG": "it_IT.UTF-8", "LC_ALL": "it_IT.UTF-8"}
    return {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}


def orca_settings(folder):
    (folder / "user-settings.conf").write_text("""{
  "general": {"enableSpeech": true, "speechServerFactory": "none", "enableBraille": false,
              "enableSound": false, "enableKeyEcho": true, "enableEchoByCharacter": false,
              "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "pronunciations": {},
  "keybindings": {}
}
""", encoding="utf-8")


def orca_command():
    """Orca, run by its own interpreter through this file, so that its debug
    file is written line by line and read while it runs (Orca buffers it)."""
    orca = shutil.which("orca") or "/usr/bin/orca"
    with open(orca, encoding="utf-8") as script:
        interpreter = script.readline()[2:].split()
    return [*interpreter, os.path.abspath(__file__), "--run-orca", orca]


def run_orca(orca, arguments):
    import builtins
    import runpy
    debug_file = arguments[arguments.index("--debug-file") + 1]
    opened = builtins.open

    def line_by_line(file, mode="r", *rest, **named):
        if file == debug_file and "w" in mode:
            named["buffering"] = 1
        return opened(file, mode, *rest, **named)

    builtins.open = line_by_line
    sys.argv = [orca, *arguments]
    runpy.run_path(orca, run_name="__main__")


def wait_for(predicate, timeout_s):
    end = time.monotonic() + timeout_s
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def type_keys(env, window, keys):
    for part in re.split(r"(\n)", keys):
        if part == "\n":
            subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
        elif part:
            subprocess.run(["xdotool", "type", "--delay", "60", part], env=env, check=True)


def run(headless, site, work, show):
    env = dict(os.environ, NO_AT_BRIDGE="0", HOME=str(work), XDG_CONFIG_HOME=str(work / "config"),
               XDG_DATA_HOME=str(work / "data"), **italian_locale(work))
    prefs = work / "orca"
    prefs.mkdir()
    orca_settings(prefs)
    debug_file = work / "orca-debug.out"
    processes = []
    try:
        processes.append(start_display(env))
        processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        processes.append(subprocess.Popen([*orca_command(), "--replace", "-u", str(prefs), "--debug-file",
                                           str(debug_file)],
                                          env=env, stdout=subprocess.DEVNULL, stderr=open(work / "orca.err", "w")))
        if not wait_for(lambda: "SPEECH OUTPUT" in (debug_file.read_text(errors="replace")
                                                    if debug_file.exists() else ""), 30):
            print("Orca did not start:", (work / "orca.err").read_text(errors="replace")[-2000:])
            return 1
        with served(site) as address:
            chromium = [shutil.which("chromium") or "chromium", "--force-renderer-accessibility", "--disable-gpu",
                        "--no-first-run", "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--disable-quic", f"--user-data-dir={work / 'chromium'}",
                        "--window-position=0,0", "--window-size=1200,900", address]
            if hasattr(os, "geteuid") and os.geteuid() == 0:
                chromium.insert(1, "--no-sandbox")
            processes.append(subprocess.Popen(chromium, env=env, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL))
            window = ""

            def find_window():
                nonlocal window
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Pelixar"], env=env,
                                       capture_output=True, text=True).stdout.split()
                window = found[0] if found else ""
                return bool(window)

            if not wait_for(find_window, 60):
                print("Chromium showed no window")
                return 1
            # No window manager runs: the window is given the keyboard's focus.
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=False)
            first = voice_lines(headless, "")[0]
            keys = ""
            for step in STEPS:
                keys += step
                expected = voice_lines(headless, keys)
                if step:
                    type_keys(env, window, step)
                wait_for(lambda: len(heard_lines(debug_file, first)) >= len(expected), STEP_TIMEOUT_S)
            time.sleep(SETTLE_S)
            heard = heard_lines(debug_file, first)
    finally:
        if os.environ.get("PELIXAR_ORCA_KEEP") and debug_file.exists():
            shutil.copy(debug_file, os.environ["PELIXAR_ORCA_KEEP"])
        for process in reversed(processes):
            process.terminate()
        for process in processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
    if show:
        for line in heard:
            print(f"orca: {line}")
    if heard != expected:
        print("Orca did not say what the voice says:")
        for index in range(max(len(heard), len(expected))):
            said = heard[index] if index < len(heard) else "(nothing)"
            meant = expected[index] if index < len(expected) else "(nothing)"
            print(f"  {'  ' if said == meant else '! '}{meant!r} -> {said!r}")
        return 1
    missing = [what for what, found in pupil_hears(heard) if not found]
    for what in missing:
        print(f"Orca did not say {what}")
    if missing:
        return 1
    print(f"orca: all {len(expected)} utterances of the first exercise heard, in order")
    return 0


def pupil_hears(heard):
    """What a pupil who cannot see must hear on the way, each with whether
    Orca said it: the same utterances as the voice's would not do, were the
    voice itself to leave them out."""
    cuts = heard[3:9]
    asked = [index for index, line in enumerate(heard) if "la figura 1" in line]
    after_right = heard[asked[-1] + 1:] if asked else []
    return [
        ("\"premi invio\" after each of the six cuts", len(cuts) == 6 and all(c == "premi invio" for c in cuts)),
        ("where piece 1 is, with its question", any("la figura 1" in line and "il pezzo 1" in line for line in heard)),
        ("that the wrong answer was wrong", any("guarda meglio" in line for line in heard)),
        ("\"giusto\" and the points after the right answer",
         any("giusto" in line and "punti" in line for line in after_right)),
    ]


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--run-orca":
        return run_orca(sys.argv[2], sys.argv[3:])
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    headless, site = sys.argv[1], pathlib.Path(sys.argv[2])
    if "PELIXAR_ORCA_SESSION" not in os.environ:
        # Orca and Chromium meet on a session bus of their own.
        return subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv],
                              env=dict(os.environ, PELIXAR_ORCA_SESSION="1")).returncode
    with tempfile.TemporaryDirectory() as work:
        return run(headless, site, pathlib.Path(work), "--print" in sys.argv)


if __name__ == "__main__":
    sys.exit(main())

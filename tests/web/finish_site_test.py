#!/usr/bin/env python3
"""The site's last build step (web/finish_site.py) without a browser: the page's
scripts shortened for the one-file page mean what they meant, run by Node.js,
the service worker it writes keeps the site's files, and each file is written
whole or not at all."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

TOP = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOP / "web"))

import finish_site  # noqa: E402

# Scripts that print what they compute, each with what a shortening that
# misreads it would break: text that looks like a comment, a regular
# expression against a division, template literals over several lines and
# nested ones, and line breaks that end statements.
SCRIPTS = {
    "comments": """
        // a line comment
        const a = 1; // after code
        /* a block
           comment */ const b = /* inside */ 2;
        console.log(a + b);
    """,
    "text that looks like a comment": """
        const url = "http://example.org/a"; // the comment only
        const other = 'a /* b */ c';
        console.log(url, other, "//", '/*');
    """,
    "regular expressions and divisions": """
        const half = 10 / 2 / 1;
        const matches = /^a\\/\\/b[/]c$/i.test("A//B/C");
        const split = "x/y".split(/\\//);
        function f() { return /ab+c/g.source; }
        const ratio = (half) / 5;
        console.log(half, matches, split, f(), ratio, typeof /x/);
    """,
    "template literals": """
        const name = "mondo";
        const lines = `uno
            due // not a comment
        tre`;
        const nested = `a ${name ? `b ${name.length} {` : "c"} d`;
        const braces = `${ { k: 1 }.k }`;
        console.log(JSON.stringify([lines, nested, braces]));
    """,
    "line breaks that end statements": """
        let x = 1
        let y = x
        ++y
        const z = () => {
            return (
                x + y
            )
        }
        console.log(x, y, z())
    """,
}


def run_node(script):
    result = subprocess.run(["node", "-e", script], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout, result.stderr


class StripScript(unittest.TestCase):
    def test_a_shortened_script_prints_what_it_printed(self):
        for name, script in SCRIPTS.items():
            with self.subTest(name):
                before = run_node(script)
                self.assertEqual(before[0], 0, before[2])
                stripped = finish_site.strip_script(script)
                self.assertEqual(run_node(stripped), before)
                self.assertLess(len(stripped), len(script))

    def test_comments_and_indentation_are_gone(self):
        stripped = finish_site.strip_script(SCRIPTS["comments"])
        self.assertEqual(stripped, "const a = 1;\nconst b =   2;\nconsole.log(a + b);\n")

    def test_the_page_scripts_stay_valid(self):
        for script in (TOP / "web" / name for name in finish_site.PAGE_SCRIPTS):
            with self.subTest(script.name), tempfile.TemporaryDirectory() as folder:
                shortened = Path(folder) / script.name
                shortened.write_text(finish_site.strip_script(script.read_text("utf-8")), "utf-8")
                check = subprocess.run(["node", "--check", str(shortened)], capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stderr)

    def test_an_unclosed_literal_is_refused(self):
        for script in ('const a = "open;\n', "const a = `open;\n", "/* open\n"):
            with self.subTest(script), self.assertRaises(ValueError):
                finish_site.strip_script(script)


class WriteWhole(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        self.target = self.folder / "pelixar.html"
        self.target.write_text("older")

    def test_the_file_is_replaced_whole_and_readable_by_a_server(self):
        finish_site.write_if_changed(self.target, "newer")
        self.assertEqual(self.target.read_text(), "newer")
        self.assertEqual(self.target.stat().st_mode & 0o777, 0o644)
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), ["pelixar.html"])

    def test_a_failed_write_leaves_the_older_file_and_no_temporary(self):
        with mock.patch.object(os, "replace", side_effect=OSError("disk full")), self.assertRaises(OSError):
            finish_site.write_if_changed(self.target, "newer")
        self.assertEqual(self.target.read_text(), "older")
        self.assertEqual(sorted(p.name for p in self.folder.iterdir()), ["pelixar.html"])

    def test_an_unchanged_file_keeps_its_time(self):
        finish_site.write_if_changed(self.target, "same")
        before = self.target.stat().st_mtime_ns
        os.utime(self.target, ns=(before - 10**9, before - 10**9))
        finish_site.write_if_changed(self.target, "same")
        self.assertEqual(self.target.stat().st_mtime_ns, before - 10**9)


# Runs a service worker in Node.js with a stand-in for the browser's caches,
# whose page is the text given, and prints the cache its install step opens,
# the files it keeps there, whether the install succeeded and the caches left.
INSTALL_WORKER = """
const handlers = {};
const kept = new Set();
const [worker, page] = process.argv.slice(1);
globalThis.self = { addEventListener: (type, handler) => { handlers[type] = handler; }, skipWaiting() {} };
globalThis.caches = {
    open: async (name) => {
        kept.add(name);
        return {
            addAll: async (files) => Object.assign(report, { name, files }),
            match: async () => ({ text: async () => page }),
        };
    },
    delete: async (name) => kept.delete(name),
};
const report = {};
require("vm").runInThisContext(require("fs").readFileSync(worker, "utf-8"));
handlers.install({
    waitUntil: (done) => done.then(
        () => console.log(JSON.stringify({ ...report, installed: true, caches: [...kept] })),
        () => console.log(JSON.stringify({ ...report, installed: false, caches: [...kept] })),
    ),
});
"""


class ServiceWorker(unittest.TestCase):
    def test_the_template_is_javascript_before_the_build_fills_it_in(self):
        template = TOP / "web" / "service-worker.js"
        check = subprocess.run(["node", "--check", str(template)], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stderr)

    def test_the_written_worker_keeps_the_site_files_in_a_cache_named_by_their_contents(self):
        site = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, site)
        for name in ("index.html", "page.js", "pelixar.html", "pelixar-core.wasm.gz"):
            (site / name).write_text(name)
        names = []
        for contents in ("a", "b"):
            (site / "pelixar-core.wasm").write_text(contents)
            finish_site.service_worker(site, TOP / "web" / "service-worker.js")
            version = finish_site.site_version(site)
            installed = self.install(site, f'<script src="v/{version}/page.js" defer></script>')
            # The page's own files from the folder of their version, where the served site holds them.
            self.assertEqual(installed["files"],
                             ["./", "index.html", f"v/{version}/page.js", f"v/{version}/pelixar-core.wasm"])
            self.assertEqual(installed["name"], f"pelixar-{version}")
            self.assertRegex(version, r"^[0-9a-f]{16}$")
            self.assertTrue(installed["installed"])
            names.append(installed["name"])
        self.assertNotEqual(names[0], names[1])

        # A page of another build, come while the worker installed: nothing is kept.
        installed = self.install(site, '<script src="v/0123456789abcdef/page.js" defer></script>')
        self.assertFalse(installed["installed"])
        self.assertEqual(installed["caches"], [])

    def install(self, site, page):
        result = subprocess.run(["node", "-e", INSTALL_WORKER, str(site / "service-worker.js"), page],
                                capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)


if __name__ == "__main__":
    unittest.main()

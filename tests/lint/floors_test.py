#!/usr/bin/env python3
"""The floors check on small trees: it passes an include from below and fails,
naming the file, the line and the include, on one from above."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "lib" / "check_floors.py"


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, "src", name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class Floors(unittest.TestCase):
    def test_includes_from_below_and_beside_pass(self):
        run = check({
            "lesson/prompts.cpp": '#include "lesson/prompts.hpp"\n#include "screen/surface.hpp"\n',
            "lesson/author_text.cpp": '#include "author_line.hpp"\n#include <string>\n',
            "app/main.cpp": '#include "window/sdl_window.hpp"\n',
        })
        self.assertEqual(run.returncode, 0, run.stdout)

    def test_an_include_from_above_fails_naming_it(self):
        cases = [
            ("screen/surface.cpp", "lesson/lesson.hpp", "screen may not include lesson/lesson.hpp"),
            ("board/board.cpp", "program/start_up.hpp", "board may not include program/start_up.hpp"),
            ("voice/read_aloud.cpp", "exercises/angles.hpp", "voice may not include exercises/angles.hpp"),
            ("web/page_main.cpp", "window/sdl_voice.hpp", "web may not include window/sdl_voice.hpp"),
        ]
        for file, header, said in cases:
            with self.subTest(file=file):
                run = check({file: f'#include <vector>\n#include "{header}"\n'})
                self.assertEqual(run.returncode, 1)
                self.assertIn(f"src/{file}:2: {said}", run.stdout)

    def test_a_folder_with_no_floor_fails(self):
        run = check({"gadgets/gadget.cpp": "int gadget;\n"})
        self.assertEqual(run.returncode, 1)
        self.assertIn("gadgets has no floor", run.stdout)

    def test_the_project_itself_passes(self):
        run = subprocess.run([sys.executable, CHECK], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)


if __name__ == "__main__":
    unittest.main()

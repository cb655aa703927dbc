#!/usr/bin/env python3
"""Tests of check_layers.py on small trees planted in a temporary folder."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().parent / "check_layers.py"


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def plant(root, files):
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        plant(self.root, {
            "src/engine/core/log.hpp": "#pragma once\n",
            "src/foundation/store.hpp": '#pragma once\n#include "engine/core/log.hpp"\n',
            "src/music/song.cpp": '#include "foundation/store.hpp"\n#include <vector>\n',
            "src/shell/app.cpp": '#include "music/song.hpp"\n#include "engine/sdl/window.hpp"\n',
            "app/main.cpp": '#include "shell/app.hpp"\n',
        })

    def tearDown(self):
        self.tmp.cleanup()

    def test_includes_down_the_order_pass(self):
        result = run_check(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_wrong_include_fails_naming_the_file_line_and_edge(self):
        cases = [
            ("src/foundation/store.cpp", '#include <string>\n#include "gameplay/round.hpp"\n',
             "src/foundation/store.cpp:2: foundation may not include gameplay"),
            ("src/music/clock.hpp", '#pragma once\n  #  include "shell/toast.hpp"\n',
             "src/music/clock.hpp:2: music may not include shell"),
            ("src/engine/core/app.cpp", '#include "engine/sdl/window.hpp"\n',
             "src/engine/core/app.cpp:1: engine may not include engine/sdl"),
            ("tests/music/clock_test.cpp", '#include "modes/two.hpp"\n',
             "tests/music/clock_test.cpp:1: music may not include modes"),
        ]
        for rel, text, expected in cases:
            with self.subTest(rel=rel):
                plant(self.root, {rel: text})
                result = run_check(self.root)
                (self.root / rel).unlink()
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                self.assertEqual(result.stdout.count("may not include"), 1, result.stdout)

    def test_a_listed_exception_passes_and_a_stale_one_fails(self):
        plant(self.root, {"tests/gameplay/fixture.hpp": '#include "shell/app.hpp"\n',
                          "scripts/layer_exceptions.txt":
                              "# comment\ntests/gameplay/fixture.hpp shell\n"})
        self.assertEqual(run_check(self.root).returncode, 0)
        (self.root / "tests/gameplay/fixture.hpp").write_text("\n")
        result = run_check(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("tests/gameplay/fixture.hpp shell", result.stdout)

    def test_a_tree_without_src_is_an_error(self):
        (self.root / "elsewhere").mkdir()
        result = run_check(self.root / "elsewhere")
        self.assertEqual(result.returncode, 2)
        self.assertIn("no src/ folder", result.stderr)


if __name__ == "__main__":
    unittest.main()

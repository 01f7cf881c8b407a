#!/usr/bin/env python3
"""Checks of ./bench's own logic that need no timing: how the table judges figures against their
targets and another revision, that the key walk it times is a whole run that ends by its Esc, that
its screen checks tell the reader's screens apart, and that its volumes are what their generator
writes.
  bench_table_test.py [READER RUN_FOLDER]   (with a reader, the walk and the checks run on it)"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "benchmarks", "bench"))

import key_walk  # noqa: E402
import screens  # noqa: E402
import table  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

READER = None


def row_of(lines, case):
    for line in lines:
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells[0] == case:
            return cells
    raise AssertionError(f"no row {case}")


class TableMarks(unittest.TestCase):
    def test_marks_against_targets(self):
        this = {"bench:RepaintPicture/1": 30_000, "bench:PlainDecode/1": 20_000,  # 1.5x: pass
                "bench:RepaintPicture/5": 50_000, "bench:PlainDecode/5": 20_000,  # 2.5x: miss
                "esc:peak": 7 * table.MB, "window:disk:menu": 0.04, "window:disk:viewer": 0.06}
        lines = table.build(this)
        cases = [("repaint, picture 1.lbm", "pass"), ("repaint, picture 5.lbm", "miss"),
                 ("headless Esc: peak memory", "miss"), ("window idle, topic menu (SDL's disk audio driver)", "pass"),
                 ("window idle, viewer (SDL's disk audio driver)", "miss"), ("repaint, picture 9.lbm", "—"),
                 ("index pass (23 rows), first volume", "— (needs --against)"),
                 ("the median repaint beside a bare copy", "—")]
        for case, mark in cases:
            with self.subTest(case=case):
                self.assertEqual(row_of(lines, case)[-1], mark)

    def test_against_another_revision(self):
        this = {"bench:RepaintPicture/9": 100_000, "bench:IndexPass": 20_000, "fuzz:clip": 2_000.0,
                "fuzz:volume": 70.0, "keys:cpu": 0.030}
        # An older build: other benchmark names, or none at all.
        other = {"bench:RepaintTitlePicture": 600_000, "bench:IndexPass": 120_000, "fuzz:clip": 100.0,
                 "fuzz:volume": 100.0, "keys:cpu": 0.050}
        lines = table.build(this, other, "old")
        self.assertEqual(row_of(lines, "repaint, picture 9.lbm")[1:4], ["600 µs", "100 µs", "6.00×"])
        self.assertEqual(row_of(lines, "index pass (23 rows), first volume")[-1], "pass")
        # A rate is better higher.
        self.assertEqual(row_of(lines, "fuzzing clip, one worker")[3], "20.0×")
        self.assertEqual(row_of(lines, "fuzzing volume, one worker")[-1], "miss")
        self.assertEqual(row_of(lines, "headless, 1,000 keys over every screen: CPU")[-1], "miss")  # 1.67x of 2x
        self.assertEqual(row_of(lines, "viewer page")[1:4], ["—", "—", "—"])

    def test_rows_of_another_module_come_last_and_are_judged_alike(self):
        extra = table.Row("page, first frame", "page:first", "s", "bare page", "page:bare", ("ratio", 2))
        lines = table.build({"page:first": 0.3, "page:bare": 0.1}, extra_rows=[extra])
        self.assertEqual(row_of(lines, "page, first frame")[-1], "miss")
        self.assertTrue(lines[-1].startswith("| page, first frame |"))

    def test_a_figure_from_the_wrong_screen_fails_its_row(self):
        wrong = table.Failed("not on the index")
        this = {"window:disk:index": wrong, "window:strip": 0.4, "window:disk:viewer": 0.01,
                "window:disk:viewer~": (0.0, 0.02)}
        lines = table.build(this)
        cells = row_of(lines, "window idle, index pulsing (SDL's disk audio driver)")
        self.assertEqual(cells[1], "not measured: wrong screen")
        self.assertEqual(cells[-1], "FAIL (wrong screen)")
        self.assertEqual(table.failures(this), [("window:disk:index", "not on the index")])
        # An idle figure shows the spread of its runs.
        self.assertEqual(row_of(lines, "window idle, viewer (SDL's disk audio driver)")[1], "0.01 % (0.00–0.02)")


class Volumes(unittest.TestCase):
    def test_the_committed_volumes_are_what_the_generator_writes(self):
        done = subprocess.run([sys.executable, "-B", os.path.join(ROOT, "benchmarks", "volumes", "make_volumes.py"),
                               "--check"], capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)


class KeyWalk(unittest.TestCase):
    def test_length_and_end(self):
        keys = key_walk.key_walk(1000).split()
        self.assertEqual(len(keys), 1000)
        self.assertEqual(keys[-2:], ["Esc", "Esc"])

    def test_reader_ends_by_the_last_esc(self):
        if READER is None:
            self.skipTest("no reader given")
        with tempfile.TemporaryDirectory() as scratch:
            keys = os.path.join(scratch, "keys.txt")
            with open(keys, "w", encoding="ascii") as f:
                f.write(key_walk.key_walk(1000))
            done = subprocess.run([READER[0], "--headless", "--keys-file", keys, "/P", "3"], cwd=READER[1],
                                  capture_output=True, timeout=600, check=False)
            # Ctrl-Break (255) would mean the keys ran out before the program ended.
            self.assertEqual(done.returncode, 0, done.stderr)


class ScreenChecks(unittest.TestCase):
    def test_each_run_is_told_by_the_screen_its_last_key_meets(self):
        if READER is None:
            self.skipTest("no reader given")
        references = screens.References(*READER)
        references.check_headless(*READER, key_walk.key_walk(1000), "menu", "the walk")
        references.check_headless(*READER, "Enter Enter Esc Esc Esc", "menu", "back from the viewer")
        with self.assertRaises(screens.WrongScreen):
            references.check_headless(*READER, "Enter Enter Esc Esc Esc", "index", "the menu taken for the index")
        with self.assertRaises(screens.WrongScreen):
            references.check_headless(*READER, "Enter Esc", "menu", "keys that run out")
        with self.assertRaises(screens.WrongScreen):
            references.check(references.screens["viewer"], "index", "the viewer taken for the index")


if __name__ == "__main__":
    if len(sys.argv) >= 3:
        READER = (sys.argv[1], sys.argv[2])
    unittest.main(argv=sys.argv[:1])

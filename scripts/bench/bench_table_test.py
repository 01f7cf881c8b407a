#!/usr/bin/env python3
"""Checks of ./bench's own logic that need no timing: how the table judges figures against their
targets and another revision, and that the key walk it times is a whole run that ends by its Esc.
  bench_table_test.py [READER RUN_FOLDER]   (with a reader, the walk is also typed into it)"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import key_walk  # noqa: E402
import table  # noqa: E402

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
                "esc:peak": 7 * table.MB, "window:menu": 0.04, "window:viewer": 0.06}
        lines = table.build(this)
        cases = [("repaint, picture 1.lbm", "pass"), ("repaint, picture 5.lbm", "miss"),
                 ("headless Esc: peak memory", "miss"), ("window idle, topic menu", "pass"),
                 ("window idle, viewer", "miss"), ("repaint, picture 9.lbm", "—"),
                 ("index pass (23 rows)", "— (needs --against)")]
        for case, mark in cases:
            with self.subTest(case=case):
                self.assertEqual(row_of(lines, case)[-1], mark)

    def test_against_another_revision(self):
        this = {"bench:RepaintPicture/9": 100_000, "bench:IndexPass": 20_000, "fuzz:clip": 2_000.0,
                "fuzz:volume": 500.0}
        # An older build: other benchmark names, or none at all.
        other = {"bench:RepaintTitlePicture": 600_000, "bench:IndexPass": 120_000, "fuzz:clip": 100.0,
                 "fuzz:volume": 100.0}
        lines = table.build(this, other, "old")
        self.assertEqual(row_of(lines, "repaint, picture 9.lbm")[1:4], ["600 µs", "100 µs", "6.00×"])
        self.assertEqual(row_of(lines, "index pass (23 rows)")[-1], "pass")
        # A rate is better higher.
        self.assertEqual(row_of(lines, "fuzzing clip, one worker")[3], "20.0×")
        self.assertEqual(row_of(lines, "fuzzing volume, one worker")[-1], "miss")
        self.assertEqual(row_of(lines, "viewer page")[1:4], ["—", "—", "—"])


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


if __name__ == "__main__":
    if len(sys.argv) >= 3:
        READER = (sys.argv[1], sys.argv[2])
    unittest.main(argv=sys.argv[:1])

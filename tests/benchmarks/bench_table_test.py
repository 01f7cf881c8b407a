#!/usr/bin/env python3
"""Checks of ./bench's own logic that need no timing: how the table judges figures against their
targets and another revision, that a row fails loudly whenever its figure was not taken, and, for
each kind of row, that a planted failure (a program that fails, never ends, or does not do what
the row names) fails that row with its reason; that the key walk it times is a whole run whose
checkpoints hold on the reader; and that its volumes are what their generator writes.
  bench_table_test.py [READER RUN_FOLDER]   (with a reader, the walk and the checks run on it)"""

import io
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import types
import unittest

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "benchmarks", "bench"))

import bench  # noqa: E402
import fuzz_rate  # noqa: E402
import in_process  # noqa: E402
import key_walk  # noqa: E402
import screens  # noqa: E402
import table  # noqa: E402
import whole_process  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

READER = None


def row_of(lines, case):
    for line in lines:
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells[0] == case:
            return cells
    raise AssertionError(f"no row {case}")


def program(folder, name, body):
    """An executable script `name` in `folder` with the shell `body`."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\n" + textwrap.dedent(body))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


class TableMarks(unittest.TestCase):
    def test_marks_against_targets(self):
        this = {"bench:RepaintPicture/1": 30_000, "bench:SixteenWideDecode/1": 30_000,  # 1.0x: pass
                "bench:RepaintPicture/5": 50_000, "bench:SixteenWideDecode/5": 20_000,  # 2.5x: miss
                "esc:peak": 7 * table.MB, "empty:peak": table.MB, "window:disk:menu": 0.04,
                "window:disk:menu_x": 0.0, "window:disk:viewer": 0.06, "window:disk:viewer_x": 0.0}
        lines = table.build(this)
        cases = [("repaint, picture 1.lbm", "pass"), ("repaint, picture 5.lbm", "miss"),
                 ("headless Esc: peak memory", "miss"), ("window idle, topic menu (SDL's disk audio driver)", "pass"),
                 ("window idle, viewer (SDL's disk audio driver)", "miss"), ("repaint, picture 9.lbm", "FAIL"),
                 ("index pass (23 rows), first volume, idle", "FAIL")]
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
        self.assertEqual(row_of(lines, "index pass (23 rows), first volume, idle")[-1], "pass")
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


class Failures(unittest.TestCase):
    """Every row whose figure was not taken is a failure with its reason; rows left out on
    purpose are not."""

    def test_a_row_fails_with_its_reason_or_as_not_measured(self):
        extra = table.Row("page, first frame", "page:first", "s", "bare page", "page:bare", ("ratio", 2))
        this = {"window:disk:index": table.Failed("not on the index"), "window:strip": 0.4,
                "page:first": 0.1, "bench:IndexPass": 1.0}
        failed = dict(table.failures(this, extra_rows=[extra], reasons={"fuzz:": "no clang"}))
        self.assertEqual(failed["window idle, index pulsing (SDL's disk audio driver)"], "not on the index")
        self.assertEqual(failed["page, first frame"], "its baseline: not measured")
        self.assertEqual(failed["fuzzing clip, one worker"], "no clang")
        self.assertEqual(failed["viewer page"], "not measured")
        self.assertNotIn("index pass (23 rows), first volume, idle", failed)
        lines = table.build(this, extra_rows=[extra])
        cells = row_of(lines, "window idle, index pulsing (SDL's disk audio driver)")
        self.assertEqual((cells[1], cells[-1]), ("failed", "FAIL"))

    def test_skipped_rows_are_not_failures_and_a_faster_row_needs_the_other_figure(self):
        this = {key: 1.0 for row in table.rows() for key in (row.key, row.baseline_key) if key}
        this.update({"window:disk:menu": table.Skipped("--no-window"), "fuzz:clip": table.Skipped("--no-fuzz")})
        self.assertEqual(table.failures(this), [])
        other = dict(this, **{"keys:cpu": table.Failed("the walk never left the menu")})
        del other["bench:IndexPass"]
        failed = dict(table.failures(this, other, "old"))
        self.assertEqual(failed, {"headless, 1,000 keys over every screen: CPU": "in old: the walk never left the menu",
                                  "index pass (23 rows), first volume, idle": "in old: not measured"})

    def test_the_report_says_each_failed_row_and_exits_with_1(self):
        out = io.StringIO()
        this = {key: 1.0 for row in table.rows() for key in (row.key, row.baseline_key) if key}
        self.assertEqual(bench.report({"this": this}, None, [], {}, out), 0)
        this["esc:cpu"] = table.Failed("vxlorva exited with 1, not 0")
        out = io.StringIO()
        self.assertEqual(bench.report({"this": this}, None, [], {}, out), 1)
        self.assertIn("failed: headless Esc, start to exit: CPU: vxlorva exited with 1, not 0", out.getvalue())


class PlantedFailures(unittest.TestCase):
    """Each kind of row, with its program replaced by one that fails, never ends, or does not do
    what the row names."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="vxl-bench-test-")
        self.folder = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def test_in_process_a_failing_program_a_failed_check_and_a_stuck_benchmark(self):
        failing = program(self.folder, "failing", "echo 'cannot start' >&2; exit 1\n")
        figures, problems = in_process.alternate({"this": failing}, [["IndexPass"]], 1, 0.01)
        self.assertIn("exited with 1: cannot start", problems["this"])
        self.assertEqual(figures["this"], {})
        # A benchmark that ends with an error (its own check failed) is a failed figure.
        checked = program(self.folder, "checked", """\
            case "$1" in --benchmark_list_tests=true) echo IndexPass; exit 0;; esac
            for a; do case "$a" in --benchmark_out=*) out=${a#--benchmark_out=};; esac; done
            printf '{"benchmarks": [{"name": "IndexPass", "run_name": "IndexPass", "run_type": "iteration",
              "error_occurred": true, "error_message": "the selection is not entry 1"}]}' > "$out"
            """)
        figures, _problems = in_process.alternate({"this": checked}, [["IndexPass"]], 1, 0.01)
        self.assertEqual(figures["this"]["bench:IndexPass"].reason, "checked IndexPass: the selection is not entry 1")
        stuck = program(self.folder, "stuck", "sleep 30\n")
        self.assertIn("timed out", in_process.run_one(stuck, "IndexPass", 0.01, timeout=1).reason)

    def test_whole_process_a_failing_and_a_stuck_program(self):
        launcher = self._launcher()
        failing = program(self.folder, "reader", "exit 1\n")
        stuck = program(self.folder, "stuck", "sleep 30\n")
        figures = whole_process.measure(launcher, {"failing": ([failing], self.folder)}, 1)
        self.assertEqual(figures["failing"].reason, "reader exited with 1, not 0")
        self.assertIn("did not end", whole_process.run_once(launcher, [stuck], self.folder, timeout=1).reason)

    def test_fuzz_a_target_that_crashes(self):
        crashing = program(self.folder, "picture_fuzz", "echo '==1==ERROR: AddressSanitizer: heap' >&2; exit 1\n")
        rate = fuzz_rate.executions_per_second(crashing, "picture", ROOT, self.folder, 1)
        self.assertIn("exited with 1: ==1==ERROR: AddressSanitizer", rate.reason)

    def test_a_module_that_fails_fails_its_rows_and_the_rest_goes_on(self):
        context = bench.Context({}, None, bench.QUICK, {"this": {"page:a": 1.0}}, None, None, {})

        def measure(_context):
            raise bench.RowFailure("node exited with 1: Cannot find module 'playwright-core'")

        bench.measured_by("rows_page", ["page:a", "page:b"], context, measure)
        self.assertEqual(context.figures["this"]["page:a"], 1.0)
        self.assertIn("playwright-core", context.figures["this"]["page:b"].reason)
        with self.assertRaises(bench.RowFailure):
            bench.run_checked([program(self.folder, "stuck", "sleep 30\n")], 1)

    def test_the_walk_and_the_esc_must_go_where_their_keys_lead(self):
        if READER is None:
            self.skipTest("no reader given")
        volumes = screens.Volumes(*READER)
        keys, checks = key_walk.checked_walk(1000)
        reference = screens.check_walk(*READER, keys, checks, volumes, "the walk")
        # A reader that takes every key for Up never leaves the menu, though it ends as the walk does.
        up = program(self.folder, "up", f"""\
            for a; do case "$prev" in --keys-file) file=$a;; esac; prev=$a; done
            sed -i -E 's/(^| )(Enter|Down|PgDn|PgUp|End|Home|Left|Right|Esc)( |$)/\\1Up\\3/g; \
                       s/(^| )(Enter|Down|PgDn|PgUp|End|Home|Left|Right|Esc)( |$)/\\1Up\\3/g' "$file"
            exec {READER[0]} "$@"
            """)
        with self.assertRaisesRegex(screens.WrongScreen, "after key 1 \\(Enter\\): on the topic menu, not the index"):
            screens.check_walk(up, READER[1], keys, checks, volumes, "the walk")
        # A reader whose screens differ from the reference build's at any checkpoint.
        with self.assertRaisesRegex(screens.WrongScreen, "not the reference build's"):
            screens.check_walk(*READER, keys, checks, volumes, "the walk", reference[1:] + reference[:1])
        failing = program(self.folder, "failing", "exit 1\n")
        tree = types.SimpleNamespace(reader=failing, run_folder=READER[1])
        with self.assertRaisesRegex(screens.WrongScreen, "ended with 1"):
            bench._check_esc(tree, volumes, "headless Esc")

    def _launcher(self):
        built = os.path.join(os.path.dirname(READER[0]), "benchmarks", "vxl_process_cost") if READER else None
        if built is None or not os.path.exists(built):
            self.skipTest("no vxl_process_cost beside the reader")
        return built


class Volumes(unittest.TestCase):
    def test_the_committed_volumes_are_what_the_generator_writes(self):
        done = subprocess.run([sys.executable, "-B", os.path.join(ROOT, "benchmarks", "volumes", "make_volumes.py"),
                               "--check"], capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)


class KeyWalk(unittest.TestCase):
    def test_length_end_and_checkpoints(self):
        keys, checks = key_walk.checked_walk(1000)
        self.assertEqual(len(keys), 1000)
        self.assertEqual(keys[-2:], ["Esc", "Esc"])
        self.assertEqual(key_walk.key_walk(1000).split(), keys)
        # Every volume's index and viewer is a checkpoint, and the walk ends checked on the menu.
        for screen, rows in (("index", range(1, 9)), ("viewer", range(1, 9)), ("menu", range(1, 10))):
            self.assertEqual({row for _n, s, row, _sel in checks if s == screen}, set(rows))
        self.assertEqual(checks[-1], (999, "menu", 1, None))


if __name__ == "__main__":
    if len(sys.argv) >= 3:
        READER = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    unittest.main(argv=sys.argv[:1])

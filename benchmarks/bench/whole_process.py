"""Whole-process figures measured from outside: the kernel's own accounting of each finished run
(user and system CPU time, the largest resident size) and the wall time from start to exit, taken
by a small launcher (vxl_process_cost) so that no interpreter's memory is charged to the run. The
commands are run in turn, A B C A B C ..., so that a drift of the machine's speed touches all of
them alike; a command that exits with another code than its own or does not end in time is a
failed figure."""

import os
import statistics
import subprocess
import tempfile

import table

RUN_SECONDS = 120


def pinned(cpu):
    """A preexec_fn that puts the child on core `cpu` (None: wherever the system likes)."""
    return (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None


def run_once(launcher, argv, cwd, cpu=None, timeout=RUN_SECONDS):
    """One run of `argv`; returns (exit code, cpu seconds, wall seconds, peak bytes), or
    table.Failed when it does not end in time or cannot be measured."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as scratch:
        report = os.path.join(scratch, "cost")
        try:
            done = subprocess.run([launcher, report, *argv], cwd=cwd, stdin=subprocess.DEVNULL, check=False,
                                  timeout=timeout, preexec_fn=pinned(cpu))
        except subprocess.TimeoutExpired:
            return table.Failed(f"{os.path.basename(argv[0])} did not end within {timeout:.0f} s")
        except OSError as error:
            return table.Failed(f"{launcher} cannot be started: {error}")
        if done.returncode != 0:
            return table.Failed(f"the launcher {os.path.basename(launcher)} failed ({done.returncode})")
        with open(report, encoding="ascii") as f:
            code, user, system, wall, peak = f.read().split()
    return int(code), float(user) + float(system), float(wall), int(peak)


def measure(launcher, commands, runs, warmups=1, cpu=None, expected_codes=None):
    """Runs each command of `commands` (name -> (argv, cwd)) in turn. Returns name -> figures, each
    the median over the counted runs with the lowest and highest: "cpu", "wall", "peak" (and
    "cpu~" ... for the spread), or table.Failed saying why the command could not be measured.
    `expected_codes` maps a name to the exit code its runs must end with (default 0)."""
    samples = {name: [] for name in commands}
    failed = {}
    for round_ in range(warmups + runs):
        for name, (argv, cwd) in commands.items():
            if name in failed:
                continue
            result = run_once(launcher, argv, cwd, cpu)
            expected = (expected_codes or {}).get(name, 0)
            if isinstance(result, table.Failed):
                failed[name] = result
            elif result[0] != expected:
                failed[name] = table.Failed(f"{os.path.basename(argv[0])} exited with {result[0]}, not {expected}")
            elif round_ >= warmups:
                samples[name].append(result)
    figures = {}
    for name, runs_ in samples.items():
        if name in failed:
            figures[name] = failed[name]
            continue
        figures[name] = {}
        for index, figure in ((1, "cpu"), (2, "wall"), (3, "peak")):
            values = [r[index] for r in runs_]
            figures[name][figure] = statistics.median(values)
            if len(values) > 1:
                figures[name][figure + "~"] = (min(values), max(values))
    return figures

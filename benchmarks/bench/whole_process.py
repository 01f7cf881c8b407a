"""Whole-process figures measured from outside: the kernel's own accounting of each finished run
(user and system CPU time, the largest resident size) and the wall time from start to exit, taken
by a small launcher (vxl_process_cost) so that no interpreter's memory is charged to the run."""

import os
import statistics
import subprocess
import tempfile


def pinned(cpu):
    """A preexec_fn that puts the child on core `cpu` (None: wherever the system likes)."""
    return (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None


def run_once(launcher, argv, cwd, cpu=None):
    """One run of `argv`; returns (exit code, cpu seconds, wall seconds, peak bytes)."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as scratch:
        report = os.path.join(scratch, "cost")
        subprocess.run([launcher, report, *argv], cwd=cwd, stdin=subprocess.DEVNULL, check=True,
                       preexec_fn=pinned(cpu))
        with open(report, encoding="ascii") as f:
            code, user, system, wall, peak = f.read().split()
    return int(code), float(user) + float(system), float(wall), int(peak)


def measure(launcher, commands, runs, warmups=1, cpu=None):
    """Runs each command of `commands` (name -> (argv, cwd)) in turn, A B C A B C ..., so that a
    drift of the machine's speed touches all of them alike. Returns name -> figures, each the
    median over the counted runs: cpu and wall seconds, peak bytes, and the exit codes seen."""
    samples = {name: [] for name in commands}
    for round_ in range(warmups + runs):
        for name, (argv, cwd) in commands.items():
            result = run_once(launcher, argv, cwd, cpu)
            if round_ >= warmups:
                samples[name].append(result)
    figures = {}
    for name, runs_ in samples.items():
        figures[name] = {
            "cpu": statistics.median(r[1] for r in runs_),
            "wall": statistics.median(r[2] for r in runs_),
            "peak": statistics.median(r[3] for r in runs_),
            "exit_codes": sorted({r[0] for r in runs_}),
        }
    return figures

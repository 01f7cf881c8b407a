"""The in-process figures: each build's own benchmark program (Google Benchmark), one benchmark a
run, read as JSON. The builds' runs of one row and its baseline's come one after another (A, B,
baseline, A, B, baseline ...) for several rounds on one core, so that a drift of the machine's
speed touches them alike; each figure is the median of its rounds, with the lowest and highest.
A benchmark checks itself (it ends with an error when it did not do what its name says): such a
figure, a program that fails or times out, and a benchmark the program does not report are
failed figures with their reason."""

import json
import os
import re
import statistics
import subprocess
import tempfile

import table

# A benchmark run that takes longer than this (the program is stuck) fails its figure.
RUN_SECONDS = 120


def _pinned(cpu):
    return (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None


def _last_lines(text, count=3):
    lines = [line for line in (text or "").splitlines() if line.strip()]
    return " / ".join(lines[-count:])


def listed(program):
    """The benchmarks `program` holds, in its order; raises RuntimeError saying why it cannot."""
    if not program or not os.path.exists(program):
        raise RuntimeError(f"no benchmark program {program}")
    try:
        done = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True,
                              timeout=RUN_SECONDS, check=False, cwd=os.path.dirname(program))
    except subprocess.TimeoutExpired as expired:
        raise RuntimeError(f"{os.path.basename(program)} --benchmark_list_tests timed out after "
                           f"{expired.timeout:.0f} s") from expired
    if done.returncode != 0:
        raise RuntimeError(f"{os.path.basename(program)} --benchmark_list_tests exited with {done.returncode}: "
                           f"{_last_lines(done.stderr)}")
    names = [line.strip() for line in done.stdout.splitlines() if line.strip()]
    if not names:
        raise RuntimeError(f"{os.path.basename(program)} lists no benchmark")
    return names


def run_one(program, name, min_time, cpu=None, timeout=RUN_SECONDS):
    """CPU nanoseconds of one iteration of benchmark `name`, or table.Failed saying why not."""
    what = f"{os.path.basename(program)} {name}"
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as folder:
        out = os.path.join(folder, "out.json")
        try:
            done = subprocess.run([program, f"--benchmark_filter=^{re.escape(name)}$",
                                   f"--benchmark_min_time={min_time}", "--benchmark_repetitions=1",
                                   f"--benchmark_out={out}", "--benchmark_out_format=json"],
                                  cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  errors="replace", timeout=timeout, check=False, preexec_fn=_pinned(cpu))
        except subprocess.TimeoutExpired:
            return table.Failed(f"{what} timed out after {timeout:.0f} s")
        if done.returncode != 0:
            return table.Failed(f"{what} exited with {done.returncode}: {_last_lines(done.stderr)}")
        try:
            with open(out, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as error:
            return table.Failed(f"{what} wrote no report ({error})")
    for entry in report.get("benchmarks", []):
        if entry.get("run_name", entry.get("name")) != name or entry.get("run_type") == "aggregate":
            continue
        if entry.get("error_occurred"):
            return table.Failed(f"{what}: {entry.get('error_message', 'error')}")
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
        return entry["cpu_time"] * scale
    return table.Failed(f"{what} did not report it")


def alternate(programs, groups, rounds, min_time, cpu=None, say=None):
    """Runs the benchmarks of `groups` (lists of names measured together: a row's and its
    baseline's) on every build of `programs` (build -> benchmark program) `rounds` times, the
    builds one after another for each name. Returns (figures, problems): build -> {"bench:NAME":
    median, "bench:NAME~": (lowest, highest)}, with a failed figure where a build's program could
    not measure it (a name a build's program does not hold is left out of that build), and build ->
    why its program could not be run at all."""
    held = {}
    figures = {build: {} for build in programs}
    problems = {}
    for build, program in programs.items():
        try:
            held[build] = set(listed(program))
        except RuntimeError as failure:
            held[build] = set()
            problems[build] = str(failure)
    samples = {build: {} for build in programs}
    for round_ in range(rounds):
        if say:
            say(f"in-process benchmarks, round {round_ + 1} of {rounds}")
        done = set()
        for group in groups:
            for name in group:
                if name in done:
                    continue
                done.add(name)
                for build, program in programs.items():
                    if name in held[build]:
                        samples[build].setdefault(name, []).append(run_one(program, name, min_time, cpu))
    for build, by_name in samples.items():
        for name, values in by_name.items():
            failed = next((v for v in values if isinstance(v, table.Failed)), None)
            if failed is not None:
                figures[build][f"bench:{name}"] = failed
                continue
            figures[build][f"bench:{name}"] = statistics.median(values)
            if len(values) > 1:
                figures[build][f"bench:{name}~"] = (min(values), max(values))
    return figures, problems

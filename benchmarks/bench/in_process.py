"""The in-process figures: a build's own benchmark program, run with repetitions, read as JSON."""

import json
import os
import subprocess
import tempfile


def run_benchmarks(program, repetitions, min_time, cpu=None):
    """Median CPU time in nanoseconds of each benchmark of `program`, by name; {} without it. With
    `cpu`, the program runs on that core alone."""
    if not program or not os.path.exists(program):
        return {}
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as folder:
        out = os.path.join(folder, "out.json")
        subprocess.run([program, f"--benchmark_repetitions={repetitions}",
                        f"--benchmark_min_time={min_time}", "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={out}", "--benchmark_out_format=json"],
                       cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                       preexec_fn=(lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None)
        try:
            with open(out, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError):
            return {}
    figures = {}
    for entry in report.get("benchmarks", []):
        if entry.get("error_occurred"):
            continue
        name = entry.get("run_name", entry["name"])
        if entry.get("run_type") == "aggregate" and entry.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
        figures[name] = entry["cpu_time"] * scale
    return figures

"""Executions per second of each fuzz target: one worker, a fresh corpus, the build's own seeds
from its data pack, a fixed time, read from libFuzzer's final statistics."""

import glob
import os
import re
import shutil
import subprocess
import tempfile

import table


def _seed(target, source, run_folder, seeds):
    os.makedirs(seeds, exist_ok=True)
    patterns = {"picture": ["lbm/*.lbm", "lbm/*.LBM"], "clip": ["WAVS/*.WAV"]}.get(target)
    if patterns is not None:
        for pattern in patterns:
            for path in glob.glob(os.path.join(run_folder, pattern)):
                shutil.copy(path, seeds)
        return
    # The seed script of trees that have it (in fuzz/, or in scripts/ in older trees): every target's seeds from the data pack, in a folder
    # each; the inputs at the formats' limits are left out, so that revisions compare on one footing.
    script = next((found for found in (os.path.join(source, "fuzz", "fuzz_seeds.py"),
                                       os.path.join(source, "scripts", "fuzz_seeds.py"))
                   if os.path.exists(found)), None)
    if script is not None:
        with tempfile.TemporaryDirectory(prefix="vxl-bench-seeds-") as every:
            subprocess.run(["python3", script, "--no-limits", run_folder, every], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
            if os.path.isdir(os.path.join(every, target)):
                shutil.rmtree(seeds)
                shutil.copytree(os.path.join(every, target), seeds)
        return
    script = os.path.join(source, "scripts", "volume_seeds.py")
    if target == "volume" and os.path.exists(script):
        subprocess.run(["python3", script, run_folder, seeds], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)


def targets(fuzz_build):
    """The fuzz targets a fuzz build holds, by name."""
    return {os.path.basename(p)[:-len("_fuzz")]: p
            for p in sorted(glob.glob(os.path.join(fuzz_build, "fuzz", "*_fuzz")))}


def executions_per_second(binary, target, source, run_folder, seconds, cpu=None):
    """libFuzzer's average executions per second over `seconds`, or table.Failed when the target
    found a fault, did not end in time or did not report its rate."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-fuzz-") as scratch:
        corpus = os.path.join(scratch, "corpus")
        seeds = os.path.join(scratch, "seeds")
        os.makedirs(corpus)
        _seed(target, source, run_folder, seeds)
        env = dict(os.environ, VXL_FUZZ_DATA_PACK=run_folder,
                   ASAN_OPTIONS="detect_leaks=1:halt_on_error=1",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
        try:
            done = subprocess.run(
                [binary, f"-max_total_time={seconds}", "-timeout=10", "-rss_limit_mb=2048",
                 "-print_final_stats=1", f"-artifact_prefix={scratch}/", corpus, seeds],
                cwd=scratch, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE, text=True, errors="replace", check=False, timeout=seconds + 120,
                preexec_fn=(lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None)
        except subprocess.TimeoutExpired:
            return table.Failed(f"{os.path.basename(binary)} did not end within {seconds + 120} s")
    if done.returncode != 0:
        lines = [line for line in done.stderr.splitlines() if "ERROR" in line or "SUMMARY" in line]
        return table.Failed(f"{os.path.basename(binary)} exited with {done.returncode}: "
                            f"{' / '.join(lines[:2]) or 'no report'}")
    found = re.search(r"^stat::average_exec_per_sec:\s*(\d+)", done.stderr, re.M)
    if not found:
        return table.Failed(f"{os.path.basename(binary)} reported no rate")
    return float(found.group(1))

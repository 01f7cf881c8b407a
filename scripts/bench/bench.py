#!/usr/bin/env python3
"""Builds what it measures and prints one table of the reader's speed, each figure beside its
baseline from the same run; with --against REV, that revision is built in a scratch worktree and
measured in the same run, and the table shows both with how many times better this tree does."""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import builds  # noqa: E402
import fuzz_rate  # noqa: E402
import in_process  # noqa: E402
import key_walk  # noqa: E402
import table  # noqa: E402
import whole_process  # noqa: E402
import window_idle  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

FULL = {"repetitions": 5, "min_time": 0.05, "esc_runs": 9, "key_runs": 5, "fuzz_seconds": 20,
        "idle_seconds": 10, "settle_seconds": 2}
QUICK = {"repetitions": 1, "min_time": 0.01, "esc_runs": 3, "key_runs": 1, "fuzz_seconds": 2,
         "idle_seconds": 1, "settle_seconds": 1}


def say(text):
    print(f"[bench {time.strftime('%H:%M:%S')}] {text}", file=sys.stderr, flush=True)


def in_process_figures(trees, settings):
    figures = {name: {} for name in trees}
    for name, tree in trees.items():
        say(f"benchmarks of {name}")
        for bench, value in in_process.run_benchmarks(tree.benchmarks, settings["repetitions"],
                                                      settings["min_time"]).items():
            figures[name][f"bench:{bench}"] = value
    return figures


def whole_process_figures(trees, this, settings, figures):
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as scratch:
        keys = os.path.join(scratch, "keys.txt")
        with open(keys, "w", encoding="ascii") as f:
            f.write(key_walk.key_walk(1000))
        say("whole process: headless Esc beside an empty program")
        commands = {"empty": ([this.empty_program], scratch)}
        for name, tree in trees.items():
            commands[name] = ([tree.reader, "--headless", "--keys", "Esc", "/P", "3"], tree.run_folder)
        esc = whole_process.measure(this.process_cost, commands, settings["esc_runs"])
        for name in trees:
            for figure in ("cpu", "wall", "peak"):
                figures[name][f"esc:{figure}"] = esc[name][figure]
                figures[name][f"empty:{figure}"] = esc["empty"][figure]
            if esc[name]["exit_codes"] != [0]:
                say(f"{name}: headless Esc ended with {esc[name]['exit_codes']}")
        say("whole process: 1,000 keys")
        commands = {name: ([tree.reader, "--headless", "--keys-file", keys, "/P", "3"], tree.run_folder)
                    for name, tree in trees.items()}
        walk = whole_process.measure(this.process_cost, commands, settings["key_runs"])
        for name in trees:
            if walk[name]["exit_codes"] == [0]:
                figures[name]["keys:cpu"] = walk[name]["cpu"]
            else:
                say(f"{name}: the 1,000 keys ended with {walk[name]['exit_codes']}; left out")


def fuzz_figures(trees, settings, figures, jobs):
    built = {}
    for name, tree in trees.items():
        say(f"fuzz targets of {name}")
        try:
            if tree.build_fuzz(jobs):
                built[name] = fuzz_rate.targets(tree.fuzz)
            else:
                say("no clang: the fuzz targets are left out")
        except RuntimeError as failure:
            say(f"{failure}: the fuzz targets of {name} are left out")
    for target in table.FUZZ_TARGETS:
        for name, tree in trees.items():
            binary = built.get(name, {}).get(target)
            if binary is None:
                continue
            say(f"fuzzing {target} of {name} for {settings['fuzz_seconds']} s")
            rate = fuzz_rate.executions_per_second(binary, target, tree.source, tree.run_folder,
                                                   settings["fuzz_seconds"])
            if rate is not None:
                figures[name][f"fuzz:{target}"] = rate


def window_figures(trees, strip, settings, figures):
    display = window_idle.Display()
    try:
        if not display.usable():
            say("no display and no Xvfb: the window's figures are left out")
            return
        for name, tree in trees.items():
            say(f"window idle of {name}")
            for key, value in window_idle.measure_reader(display, tree.reader, tree.run_folder,
                                                         settings["settle_seconds"],
                                                         settings["idle_seconds"]).items():
                figures[name][f"window:{key}"] = value
        if os.path.exists(strip):
            say("bare SDL window")
            bare = window_idle.measure_strip(display, strip, settings["settle_seconds"], settings["idle_seconds"])
            for name in trees:
                for key, value in bare.items():
                    figures[name][f"window:{key}"] = value
    finally:
        display.close()


def main():
    parser = argparse.ArgumentParser(prog="./bench", description=__doc__)
    parser.add_argument("--against", metavar="REV", help="also build and measure this revision beside the tree")
    parser.add_argument("--quick", action="store_true", help="short runs: a check that everything runs, not figures")
    parser.add_argument("--no-window", action="store_true", help="leave out the window's figures")
    parser.add_argument("--no-fuzz", action="store_true", help="leave out the fuzz targets")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)), help="build jobs")
    options = parser.parse_args()
    settings = QUICK if options.quick else FULL

    this = builds.Tree(ROOT, os.path.join(ROOT, "build-bench"), os.path.join(ROOT, "build-bench-fuzz"))
    trees = {"this": this}
    worktree = None
    scratch = None
    try:
        say("release build of this tree in build-bench/")
        this.build_release(options.jobs)
        if options.against:
            revision = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", options.against + "^{commit}"],
                                      capture_output=True, text=True, check=True).stdout.strip()
            scratch = tempfile.mkdtemp(prefix="vxl-bench-against-")
            say(f"release build of {revision} in {scratch}")
            worktree = builds.Worktree(ROOT, revision, os.path.join(scratch, "source"))
            trees[options.against] = builds.Tree(worktree.folder, os.path.join(scratch, "release"),
                                                 os.path.join(scratch, "fuzz"))
            trees[options.against].build_release(options.jobs)
        figures = in_process_figures(trees, settings)
        whole_process_figures(trees, this, settings, figures)
        if not options.no_fuzz:
            fuzz_figures(trees, settings, figures, options.jobs)
        if not options.no_window:
            window_figures(trees, this.sdl_strip, settings, figures)
    finally:
        if worktree is not None:
            worktree.remove()
        if scratch is not None:
            subprocess.run(["rm", "-rf", scratch], check=False)
    other = figures.get(options.against) if options.against else None
    print("\n".join(table.build(figures["this"], other, options.against)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

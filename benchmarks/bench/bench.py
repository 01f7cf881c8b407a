#!/usr/bin/env python3
"""Builds what it measures and prints one table of the reader's speed, each figure beside its
baseline from the same run; with --against REV, that revision is built in a scratch worktree and
measured in the same run, and the table shows both with how many times better this tree does.
Everything measured runs on one core; every whole-program figure is taken only after a screenshot
or a capture of the window has shown that the run is on the screen the figure names."""

import argparse
import glob
import importlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import types

sys.dont_write_bytecode = True  # nothing written beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import builds  # noqa: E402
import fuzz_rate  # noqa: E402
import in_process  # noqa: E402
import key_walk  # noqa: E402
import screens  # noqa: E402
import table  # noqa: E402
import whole_process  # noqa: E402
import window_idle  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

FULL = {"repetitions": 5, "min_time": 0.05, "esc_runs": 9, "key_runs": 5, "fuzz_seconds": 20,
        "idle_seconds": 6, "settle_seconds": 2, "idle_runs": 3}
QUICK = {"repetitions": 1, "min_time": 0.01, "esc_runs": 3, "key_runs": 1, "fuzz_seconds": 2,
         "idle_seconds": 1, "settle_seconds": 1, "idle_runs": 1}


def say(text):
    print(f"[bench {time.strftime('%H:%M:%S')}] {text}", file=sys.stderr, flush=True)


def quietest_cpu():
    """The core of those this process may use that was idle longest over half a second."""
    allowed = sorted(os.sched_getaffinity(0))

    def idle_times():
        times = {}
        with open("/proc/stat", encoding="ascii") as f:
            for line in f:
                name, *fields = line.split()
                if name.startswith("cpu") and name != "cpu":
                    times[int(name[3:])] = int(fields[3]) + int(fields[4])
        return times

    try:
        before = idle_times()
        time.sleep(0.5)
        after = idle_times()
        return max(allowed, key=lambda cpu: (after.get(cpu, 0) - before.get(cpu, 0), cpu))
    except (OSError, ValueError):
        return allowed[-1]


def in_process_figures(trees, settings, cpu=None):
    figures = {name: {} for name in trees}
    for name, tree in trees.items():
        say(f"benchmarks of {name}")
        for bench, value in in_process.run_benchmarks(tree.benchmarks, settings["repetitions"],
                                                      settings["min_time"], cpu).items():
            figures[name][f"bench:{bench}"] = value
    return figures


def whole_process_figures(trees, this, settings, figures, references=None, cpu=None):
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as scratch:
        walk = key_walk.key_walk(1000)
        keys = os.path.join(scratch, "keys.txt")
        with open(keys, "w", encoding="ascii") as f:
            f.write(walk)
        # Each build's runs are first checked to end on the screen their last key is typed on.
        checked = {}
        for name, tree in trees.items():
            checked[name] = {}
            for run, script in (("esc", "Esc"), ("keys", walk)):
                try:
                    if references is not None:
                        what = "headless Esc" if run == "esc" else "the 1,000 keys"
                        references.check_headless(tree.reader, tree.run_folder, script, "menu",
                                                  f"{name}: the last key of {what}")
                    checked[name][run] = True
                except screens.WrongScreen as wrong:
                    say(f"SCREEN CHECK FAILED: {wrong}")
                    checked[name][run] = table.Failed(str(wrong))
        say("whole process: headless Esc beside an empty program")
        commands = {"empty": ([this.empty_program], scratch)}
        for name, tree in trees.items():
            if checked[name]["esc"] is True:
                commands[name] = ([tree.reader, "--headless", "--keys", "Esc", "/P", "3"], tree.run_folder)
        esc = whole_process.measure(this.process_cost, commands, settings["esc_runs"], cpu=cpu)
        for name in trees:
            for figure in ("cpu", "wall", "peak"):
                figures[name][f"empty:{figure}"] = esc["empty"][figure]
                figures[name][f"esc:{figure}"] = esc[name][figure] if name in esc else checked[name]["esc"]
            if name in esc and esc[name]["exit_codes"] != [0]:
                say(f"{name}: headless Esc ended with {esc[name]['exit_codes']}")
        say("whole process: 1,000 keys")
        commands = {name: ([tree.reader, "--headless", "--keys-file", keys, "/P", "3"], tree.run_folder)
                    for name, tree in trees.items() if checked[name]["keys"] is True}
        walked = whole_process.measure(this.process_cost, commands, settings["key_runs"], cpu=cpu) if commands else {}
        for name in trees:
            if name not in walked:
                figures[name]["keys:cpu"] = checked[name]["keys"]
            elif walked[name]["exit_codes"] == [0]:
                figures[name]["keys:cpu"] = walked[name]["cpu"]
            else:
                say(f"{name}: the 1,000 keys ended with {walked[name]['exit_codes']}; left out")


def fuzz_figures(trees, settings, figures, jobs, cpu=None):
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
                                                   settings["fuzz_seconds"], cpu)
            if rate is not None:
                figures[name][f"fuzz:{target}"] = rate


def _settle(samples, figures):
    """The median of each figure's runs, and its lowest and highest under the key with "~"."""
    for key, values in samples.items():
        if any(isinstance(v, table.Failed) for v in values):
            figures[key] = next(v for v in values if isinstance(v, table.Failed))
            continue
        values = [v for v in values if v is not None]
        if not values:
            continue
        figures[key] = statistics.median(values)
        if len(values) > 1:
            figures[key + "~"] = (min(values), max(values))


def window_figures(trees, strip, settings, figures, references=None, cpu=None):
    """The idle window of each build with each audio driver, and the bare SDL window, run in turn
    `idle_runs` times; each figure is the median of its runs with their spread."""
    display = window_idle.Display()
    try:
        if not display.usable():
            say("no display and no Xvfb: the window's figures are left out")
            return
        samples = {name: {} for name in trees}
        strip_samples = {}
        for run in range(settings["idle_runs"]):
            for name, tree in trees.items():
                for driver in table.AUDIO_DRIVERS:
                    say(f"window idle of {name}, {driver} audio, run {run + 1} of {settings['idle_runs']}")
                    try:
                        measured = window_idle.measure_reader(
                            display, tree.reader, tree.run_folder, settings["settle_seconds"],
                            settings["idle_seconds"], references, driver, cpu, name)
                    except screens.WrongScreen as wrong:
                        say(f"SCREEN CHECK FAILED: {wrong}")
                        failed = table.Failed(str(wrong))
                        measured = {key: failed for key in ("menu", "menu_x", "menu_audio", "index", "index_x",
                                                            "index_audio", "viewer", "viewer_x", "viewer_audio")}
                    for key, value in measured.items():
                        samples[name].setdefault(f"window:{driver}:{key}", []).append(value)
            if os.path.exists(strip):
                say(f"bare SDL window, run {run + 1} of {settings['idle_runs']}")
                for key, value in window_idle.measure_strip(display, strip, settings["settle_seconds"],
                                                            settings["idle_seconds"], cpu).items():
                    strip_samples.setdefault(f"window:{key}", []).append(value)
        for name in trees:
            _settle(samples[name], figures[name])
            _settle(strip_samples, figures[name])
    finally:
        display.close()


def extra_row_modules():
    """The modules benchmarks/bench/rows_*.py: each may give rows() (more rows for the table, after
    the others) and measure(context) (its figures, put into context.figures[build][key]), where
    context holds trees, this, settings, figures, references, cpu, options and say."""
    here = os.path.dirname(os.path.abspath(__file__))
    return [importlib.import_module(os.path.basename(path)[:-3])
            for path in sorted(glob.glob(os.path.join(here, "rows_*.py")))]


def against_tree(revision, scratch, jobs):
    """REV in a scratch worktree, built with this tree's benchmark programs when they build there
    (so that both builds run the same benchmarks), else with its own."""
    worktree = builds.Worktree(ROOT, revision, os.path.join(scratch, "source"))
    tree = builds.Tree(worktree.folder, os.path.join(scratch, "release"), os.path.join(scratch, "fuzz"))
    ours = os.path.join(ROOT, "benchmarks")
    theirs = os.path.join(worktree.folder, "benchmarks")
    shutil.copytree(ours, theirs, dirs_exist_ok=True)
    try:
        tree.build_release(jobs)
        say(f"{revision} built with this tree's benchmarks")
    except RuntimeError:
        say(f"this tree's benchmarks do not build on {revision}: its own are measured")
        subprocess.run(["git", "-C", worktree.folder, "checkout", "--", "benchmarks"], check=False)
        subprocess.run(["git", "-C", worktree.folder, "clean", "-fdq", "benchmarks"], check=False)
        tree.build_release(jobs)
    return worktree, tree


def main():
    parser = argparse.ArgumentParser(prog="./bench", description=__doc__)
    parser.add_argument("--against", metavar="REV", help="also build and measure this revision beside the tree")
    parser.add_argument("--quick", action="store_true", help="short runs: a check that everything runs, not figures")
    parser.add_argument("--no-window", action="store_true", help="leave out the window's figures")
    parser.add_argument("--no-fuzz", action="store_true", help="leave out the fuzz targets")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)), help="build jobs")
    parser.add_argument("--cpu", type=int, help="the core everything measured runs on (default: the quietest)")
    extras = extra_row_modules()
    for module in extras:
        if hasattr(module, "add_options"):
            module.add_options(parser)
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
            worktree, trees[options.against] = against_tree(revision, scratch, options.jobs)
        cpu = options.cpu if options.cpu is not None else quietest_cpu()
        say(f"everything measured runs on core {cpu}")
        say("reference screens of this tree")
        references = screens.References(this.reader, this.run_folder)
        figures = in_process_figures(trees, settings, cpu)
        whole_process_figures(trees, this, settings, figures, references, cpu)
        if not options.no_fuzz:
            fuzz_figures(trees, settings, figures, options.jobs, cpu)
        if not options.no_window:
            window_figures(trees, this.sdl_strip, settings, figures, references, cpu)
        context = types.SimpleNamespace(trees=trees, this=this, settings=settings, figures=figures,
                                        references=references, cpu=cpu, options=options, say=say)
        for module in extras:
            if hasattr(module, "measure"):
                say(f"{module.__name__}")
                module.measure(context)
    finally:
        if worktree is not None:
            worktree.remove()
        if scratch is not None:
            subprocess.run(["rm", "-rf", scratch], check=False)
    other = figures.get(options.against) if options.against else None
    extra_rows = [row for module in extras if hasattr(module, "rows") for row in module.rows()]
    print("\n".join(table.build(figures["this"], other, options.against, extra_rows)))
    failed = table.failures(figures["this"], other)
    for key, reason in failed:
        say(f"FAILED: {key}: {reason}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

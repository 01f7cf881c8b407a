#!/usr/bin/env python3
"""Builds what it measures and prints one table of the reader's speed, each figure beside its
baseline from the same run; with --against REV, that revision is built in a scratch worktree and
measured in the same run, and the table shows both with how many times better this tree does.

Everything measured runs on one core, the builds and the baselines in alternation (A, B,
baseline, A, B, baseline ...), each figure the median of its runs with the lowest and highest.
Every row checks that it measured what it names: a benchmark checks its own end state, every
whole-program run is first run with the screen's text read at its checkpoints (the screen and the
selection each key leads to), a window is captured before it is measured. A row whose program
fails, does not end in time or fails its check prints "failed: CASE: REASON" after the table, and
the bench then exits with 1."""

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

FULL = {"quick": False, "repetitions": 5, "rounds": 5, "min_time": 0.05, "esc_runs": 9, "key_runs": 5, "fuzz_seconds": 20,
        "idle_seconds": 6, "settle_seconds": 2, "idle_runs": 3, "command_runs": 9}
QUICK = {"quick": True, "repetitions": 1, "rounds": 1, "min_time": 0.01, "esc_runs": 3, "key_runs": 1, "fuzz_seconds": 1,
         "idle_seconds": 1, "settle_seconds": 1, "idle_runs": 1, "command_runs": 3}

WALK_KEYS = 1000
DAC_WRITE_INDEX = "out 03C8 00"  # how every palette a repaint sends begins, in a port log


class RowFailure(RuntimeError):
    """A row's program failed, did not end in time, or its self-check failed."""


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


def _last_lines(text, count=3):
    lines = [line for line in (text or "").splitlines() if line.strip()]
    return " / ".join(lines[-count:])


def run_checked(argv, timeout, **kwargs):
    """subprocess.run that raises RowFailure, naming the command and the last lines it wrote on
    stderr, when it cannot start, exits with another code than 0 or does not end within `timeout`."""
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("errors", "replace")
    name = os.path.basename(str(argv[0]))
    try:
        done = subprocess.run(argv, timeout=timeout, check=False, **kwargs)
    except subprocess.TimeoutExpired as expired:
        raise RowFailure(f"{name} did not end within {timeout:.0f} s") from expired
    except OSError as error:
        raise RowFailure(f"{name} cannot be started: {error}") from error
    if done.returncode != 0:
        raise RowFailure(f"{name} exited with {done.returncode}: {_last_lines(done.stderr)}")
    return done


class Context:
    """What a row module's measure(context) is given (see the rows_*.py modules)."""

    RowFailure = RowFailure

    def __init__(self, trees, this, settings, figures, cpu, options, reasons):
        self.trees, self.this, self.settings, self.figures = trees, this, settings, figures
        self.cpu, self.options, self.reasons = cpu, options, reasons
        self.say = say
        self.run = run_checked

    def fail(self, keys, reason, build="this"):
        for key in keys:
            self.figures[build][key] = table.Failed(reason)

    def skip(self, keys, reason):
        for key in keys:
            self.figures["this"][key] = table.Skipped(reason)


def _keys_of(rows):
    keys = []
    for row in rows:
        keys += [key for key in (row.key, row.baseline_key) if key]
    return keys


def _fail_missing(figures, keys, reason):
    """Every key of `keys` that has no figure yet fails with `reason`."""
    for key in keys:
        if key not in figures:
            figures[key] = table.Failed(reason)


def _bench_name(key):
    return key[len("bench:"):] if key and key.startswith("bench:") else None


def benchmark_groups(rows):
    """The benchmarks of the table's rows, each with its baseline's, in the rows' order; a repaint
    of a title picture with the picture's plain and 16-byte-wide decodes."""
    groups = []
    for row in rows:
        names = [_bench_name(key) for key in (row.key, row.baseline_key, row.fallback)]
        names = [name for name in names if name]
        if names and names[0].startswith("RepaintPicture/"):
            picture = names[0].split("/")[1]
            names += [f"SixteenWideDecode/{picture}", f"PlainDecode/{picture}"]
        if names:
            groups.append(names)
    groups.append(["CopyAndPalette"])
    return groups


def in_process_figures(context, rows):
    programs = {name: tree.benchmarks for name, tree in context.trees.items()}
    measured, problems = in_process.alternate(programs, benchmark_groups(rows), context.settings["rounds"],
                                              context.settings["min_time"], context.cpu, say)
    for name, figures in measured.items():
        context.figures[name].update(figures)
    if "this" in problems:
        context.reasons["bench:"] = problems["this"]
    for name, problem in problems.items():
        say(f"{name}: {problem}")


def whole_process_figures(context, volumes):
    this = context.this
    settings = context.settings
    keys, checks = key_walk.checked_walk(WALK_KEYS)
    with tempfile.TemporaryDirectory(prefix="vxl-bench-") as scratch:
        walk = os.path.join(scratch, "keys.txt")
        with open(walk, "w", encoding="ascii") as f:
            f.write(" ".join(keys) + "\n")
        # Each build's runs are first checked: every checkpoint's screen is the one its keys lead
        # to, and the same as this tree's.
        checked = {}
        reference = None
        for name, tree in context.trees.items():
            checked[name] = {}
            try:
                _check_esc(tree, volumes, f"{name}: headless Esc")
                checked[name]["esc"] = True
            except screens.WrongScreen as wrong:
                say(f"CHECK FAILED: {wrong}")
                checked[name]["esc"] = table.Failed(str(wrong))
            try:
                texts = screens.check_walk(tree.reader, tree.run_folder, keys, checks, volumes,
                                           f"{name}: the {WALK_KEYS:,} keys", reference)
                reference = reference or texts
                checked[name]["keys"] = True
            except screens.WrongScreen as wrong:
                say(f"CHECK FAILED: {wrong}")
                checked[name]["keys"] = table.Failed(str(wrong))
        say("whole process: headless Esc beside an empty program")
        commands = {"empty": ([this.empty_program], scratch)}
        for name, tree in context.trees.items():
            if checked[name]["esc"] is True:
                commands[name] = ([tree.reader, "--headless", "--keys", "Esc", "/P", "3"], tree.run_folder)
        esc = whole_process.measure(this.process_cost, commands, settings["esc_runs"], cpu=context.cpu)
        for name in context.trees:
            for figure in ("cpu", "wall", "peak"):
                _put(context.figures[name], "empty", figure, esc["empty"])
                _put(context.figures[name], "esc", figure, esc.get(name, checked[name]["esc"]))
        say(f"whole process: {WALK_KEYS:,} keys")
        commands = {name: ([tree.reader, "--headless", "--keys-file", walk, "/P", "3"], tree.run_folder)
                    for name, tree in context.trees.items() if checked[name]["keys"] is True}
        walked = whole_process.measure(this.process_cost, commands, settings["key_runs"], cpu=context.cpu)
        for name in context.trees:
            _put(context.figures[name], "keys", "cpu", walked.get(name, checked[name]["keys"]))
        context.figures["this"]["keys:repaints"] = _repaints(this, walk)


def _check_esc(tree, volumes, what):
    """The headless Esc's screen before its Esc is the topic menu with row 1 selected."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-esc-") as scratch:
        dump = os.path.join(scratch, "menu.txt")
        done = subprocess.run([tree.reader, "--headless", "--keys", f"text:{dump} Esc", "/P", "3"],
                              cwd=tree.run_folder, capture_output=True, timeout=120, check=False)
        if done.returncode != 0 or not os.path.exists(dump):
            raise screens.WrongScreen(f"{what}: the checking run ended with {done.returncode}")
        reason = volumes.judge(screens.text_runs(dump), "menu", 1)
        if reason is not None:
            raise screens.WrongScreen(f"{what}: {reason}")
    return None


def _put(figures, run, figure, measured):
    """figures["RUN:FIGURE"] (and its spread) from one command's figures, or its failure."""
    if isinstance(measured, table.Failed):
        figures[f"{run}:{figure}"] = measured
    elif isinstance(measured, dict):
        figures[f"{run}:{figure}"] = measured[figure]
        if figure + "~" in measured:
            figures[f"{run}:{figure}~"] = measured[figure + "~"]


def _repaints(tree, walk):
    """How many palettes (one for every repaint, the font sheet's and the title picture's loads
    included) the walk sends, from its port log."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-ports-") as scratch:
        log = os.path.join(scratch, "ports.txt")
        try:
            run_checked([tree.reader, "--headless", "--keys-file", walk, "--port-log", log, "/P", "3"], 600,
                        cwd=tree.run_folder)
        except RowFailure as failure:
            return table.Failed(f"the walk's port log: {failure}")
        with open(log, encoding="ascii", errors="replace") as f:
            return sum(1 for line in f if line.startswith(DAC_WRITE_INDEX))


def floor_figures(figures):
    """The walk's physical floor: a 64,000-byte copy and the palette's writes for every repaint it
    makes, and an empty program's start and end."""
    repaints, copy, empty = (figures.get(k) for k in ("keys:repaints", "bench:CopyAndPalette", "empty:cpu"))
    for value in (repaints, copy, empty):
        if isinstance(value, table.Failed):
            figures["keys:floor"] = value
            return
    if all(isinstance(v, (int, float)) for v in (repaints, copy, empty)):
        figures["keys:floor"] = repaints * copy / 1e9 + empty


# The catalogue's commands: each a whole process beside the headless Esc, in the same turns.
PACK_VOLUMES = ("DATA/VX1LORVA.TXT", "DATA/VX2LORVA.TXT", "DATA/VX3LORVA.TXT", "DATA/VX3LORVB.TXT",
                "DATA/VX4LORVA.TXT", "DATA/VX4LORVB.TXT", "DATA/HIST.TXT", "README.TXT")
FIND_ONE_WORD = "amber"
FIND_FOUR_WORDS = "amber basalt cinder delta"
SHIPPED_ADDRESS = "vx1lorva/About this volume"
SHIPPED_QUERY = "ceres hollow"


def generated_pack(run_folder, folder, volume):
    """A data pack in `folder`: the run folder's pictures and clips, and the benchmarks' volume
    `volume` (benchmarks/volumes/) as each of the eight volumes of the menu."""
    for name in ("lbm", "WAVS"):
        os.symlink(os.path.join(run_folder, name), os.path.join(folder, name))
    os.makedirs(os.path.join(folder, "DATA"))
    for target in PACK_VOLUMES:
        shutil.copyfile(os.path.join(ROOT, "benchmarks", "volumes", volume), os.path.join(folder, target))


def middle_entry(pack):
    """The name of the first normal entry in the second half of the pack's first volume."""
    with open(os.path.join(pack, PACK_VOLUMES[0]), "rb") as f:
        lines = f.read().split(b"\r\n")
    names = [line[1:].decode("cp437") for line in lines if line[:1] == b"@"]
    return names[len(names) // 2].rstrip()


def _check_command(tree, argv, cwd, check, what):
    """Runs a command once and raises screens.WrongScreen unless `check(stdout)` holds."""
    try:
        done = run_checked([tree.reader, *argv], 120, cwd=cwd)
    except RowFailure as failure:
        raise screens.WrongScreen(f"{what}: {failure}") from failure
    reason = check(done.stdout)
    if reason:
        raise screens.WrongScreen(f"{what}: {reason}")


def _check_open(tree, address, name, cwd, what):
    """--open ADDRESS shows the viewer on the entry `name`."""
    with tempfile.TemporaryDirectory(prefix="vxl-bench-open-") as scratch:
        dump = os.path.join(scratch, "open.txt")
        try:
            run_checked([tree.reader, "--headless", "--open", address, "--keys", f"text:{dump} Esc Esc Esc", "/P", "3"],
                        120, cwd=cwd)
        except RowFailure as failure:
            raise screens.WrongScreen(f"{what}: {failure}") from failure
        titles = [text for _x, y, _c, _c2, text in screens.text_runs(dump) if y == screens.VIEWER_TITLE_Y]
        if titles[:1] != [screens._upper(name)]:
            raise screens.WrongScreen(f"{what}: the viewer does not show {name!r}")


def catalogue_command_figures(context):
    this = context.this
    with tempfile.TemporaryDirectory(prefix="vxl-bench-packs-") as scratch:
        packs = {"shipped": this.run_folder}
        for pack, volume in (("generated", "LIMIT.TXT"), ("quarter", "QUARTER.TXT")):
            packs[pack] = os.path.join(scratch, pack)
            os.makedirs(packs[pack])
            generated_pack(this.run_folder, packs[pack], volume)
        names = {"shipped": SHIPPED_ADDRESS.split("/", 1)[1], "generated": middle_entry(packs["generated"])}
        addresses = {"shipped": SHIPPED_ADDRESS, "generated": f"vx1lorva/{names['generated']}"}
        queries = {"shipped": SHIPPED_QUERY, "generated": FIND_ONE_WORD}
        commands, checks = {}, {}
        for name, tree in context.trees.items():
            for pack in ("shipped", "generated"):
                data = ["--data", packs[pack]]
                commands[f"{name}:print:{pack}"] = [tree.reader, *data, "--print", addresses[pack]]
                commands[f"{name}:open:{pack}"] = [tree.reader, *data, "--headless", "--open", addresses[pack],
                                                   "--keys", "Esc Esc Esc", "/P", "3"]
                commands[f"{name}:find:{pack}"] = [tree.reader, *data, "--find", queries[pack]]
                wanted = names[pack]
                checks[f"{name}:print:{pack}"] = lambda out, wanted=wanted: (
                    None if out.splitlines()[:1] == [wanted] else f"the first line is not {wanted!r}")
                checks[f"{name}:find:{pack}"] = lambda out: None if out.strip() else "nothing found"
                checks[f"{name}:open:{pack}"] = (tree, addresses[pack], wanted, packs[pack])
            commands[f"{name}:esc"] = [tree.reader, "--headless", "--keys", "Esc", "/P", "3"]
        commands["this:find:four_words"] = [this.reader, "--data", packs["generated"], "--find", FIND_FOUR_WORDS]
        commands["this:find:quarter"] = [this.reader, "--data", packs["quarter"], "--find", FIND_ONE_WORD]
        checks["this:find:four_words"] = checks["this:find:quarter"] = checks["this:find:generated"]
        measured_commands = {}
        for key, argv in commands.items():
            check = checks.get(key)
            try:
                if isinstance(check, tuple):
                    _check_open(*check[:3], check[3], key)
                elif check is not None:
                    _check_command(context.trees[key.split(":")[0]], argv[1:], this.run_folder, check, key)
                measured_commands[key] = (argv, this.run_folder)
            except screens.WrongScreen as wrong:
                say(f"CHECK FAILED: {wrong}")
                name, figure = key.split(":", 1)
                context.figures[name][f"cmd:{figure}"] = table.Failed(str(wrong))
        say("whole process: the catalogue's commands beside the headless Esc")
        measured = whole_process.measure(this.process_cost, measured_commands, context.settings["command_runs"],
                                         cpu=context.cpu)
        for key, figures in measured.items():
            name, figure = key.split(":", 1)
            if isinstance(figures, table.Failed):
                context.figures[name][f"cmd:{figure}"] = figures
                continue
            context.figures[name][f"cmd:{figure}"] = figures["cpu"]
            if "cpu~" in figures:
                context.figures[name][f"cmd:{figure}~"] = figures["cpu~"]
    # Linear: the search part of --find (its time past an empty program's) over four times the
    # bytes, and for four times the words.
    this_figures = context.figures["this"]
    empty = this_figures.get("empty:cpu")
    for key, over, under in (("cmd:find:bytes_growth", "cmd:find:generated", "cmd:find:quarter"),
                             ("cmd:find:words_growth", "cmd:find:four_words", "cmd:find:generated")):
        a, b = this_figures.get(over), this_figures.get(under)
        if all(isinstance(v, (int, float)) for v in (a, b, empty)) and b > empty:
            this_figures[key] = (a - empty) / (b - empty)
        elif isinstance(a, table.Failed) or isinstance(b, table.Failed):
            this_figures[key] = a if isinstance(a, table.Failed) else b


def fuzz_figures(context, jobs, fuzz_build=None):
    built = {}
    for name, tree in context.trees.items():
        say(f"fuzz targets of {name}")
        try:
            if name == "this" and fuzz_build:
                tree.fuzz = os.path.abspath(fuzz_build)
            if tree.build_fuzz(jobs):
                built[name] = fuzz_rate.targets(tree.fuzz)
            elif name == "this":
                context.reasons["fuzz:"] = "no clang to build the fuzz targets with (scripts/packages.txt [bench])"
        except RuntimeError as failure:
            if name == "this":
                context.reasons["fuzz:"] = f"the fuzz targets do not build: {failure}"
            say(f"{failure}: the fuzz targets of {name} are left out")
    for target in table.FUZZ_TARGETS:
        for name, tree in context.trees.items():
            binary = built.get(name, {}).get(target)
            if binary is None:
                continue
            say(f"fuzzing {target} of {name} for {context.settings['fuzz_seconds']} s")
            context.figures[name][f"fuzz:{target}"] = fuzz_rate.executions_per_second(
                binary, target, tree.source, tree.run_folder, context.settings["fuzz_seconds"], context.cpu)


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


WINDOW_SCREENS = ("menu", "menu_x", "menu_audio", "index", "index_x", "index_audio", "viewer", "viewer_x",
                  "viewer_audio", "peak")


def window_figures(context, references):
    """The idle window of each build with each audio driver, and the bare SDL window, run in turn
    `idle_runs` times; each figure is the median of its runs with their spread."""
    settings = context.settings
    display = window_idle.Display()
    try:
        if not display.usable():
            context.reasons["window:"] = "no Xvfb or xdotool to run the window on (scripts/packages.txt)"
            return
        samples = {name: {} for name in context.trees}
        strip_samples = {}
        for run in range(settings["idle_runs"]):
            for name, tree in context.trees.items():
                for driver in table.AUDIO_DRIVERS:
                    say(f"window idle of {name}, {driver} audio, run {run + 1} of {settings['idle_runs']}")
                    try:
                        measured = window_idle.measure_reader(
                            display, tree.reader, tree.run_folder, settings["settle_seconds"],
                            settings["idle_seconds"], references, driver, context.cpu, name)
                        if not measured:
                            raise screens.WrongScreen(f"{name}: the window did not come up")
                    except screens.WrongScreen as wrong:
                        say(f"CHECK FAILED: {wrong}")
                        measured = {key: table.Failed(str(wrong)) for key in WINDOW_SCREENS}
                    for key, value in measured.items():
                        samples[name].setdefault(f"window:{driver}:{key}", []).append(value)
            strip = context.this.sdl_strip
            say(f"bare SDL window, run {run + 1} of {settings['idle_runs']}")
            measured = window_idle.measure_strip(display, strip, settings["settle_seconds"],
                                                 settings["idle_seconds"], context.cpu) if os.path.exists(strip) else {}
            if not measured:
                measured = {k: table.Failed("the bare SDL window did not come up") for k in ("strip", "strip_x",
                                                                                              "strip_peak")}
            for key, value in measured.items():
                strip_samples.setdefault(f"window:{key}", []).append(value)
        for name in context.trees:
            _settle(samples[name], context.figures[name])
            _settle(strip_samples, context.figures[name])
    finally:
        display.close()


def extra_row_modules():
    """The modules benchmarks/bench/rows_*.py (see Context and /work's notes): each may give
    rows(Row), add_options(parser) and measure(context)."""
    here = os.path.dirname(os.path.abspath(__file__))
    return [importlib.import_module(os.path.basename(path)[:-3])
            for path in sorted(glob.glob(os.path.join(here, "rows_*.py")))]


def module_rows(module):
    return module.rows(table.Row) if hasattr(module, "rows") else []


def measured_by(what, keys, context, work, *args):
    """Runs `work(context, *args)`; when it fails, every key of `keys` it left without a figure
    fails with the reason, and the bench goes on."""
    try:
        work(context, *args)
    except Exception as failure:  # noqa: BLE001 (whatever went wrong fails the rows, not the bench)
        reason = str(failure) or type(failure).__name__
        if isinstance(failure, subprocess.CalledProcessError):
            reason = f"{os.path.basename(str(failure.cmd[0]))} exited with {failure.returncode}: " \
                     f"{_last_lines(failure.stderr if isinstance(failure.stderr, str) else '')}"
        say(f"{what} failed: {reason}")
        _fail_missing(context.figures["this"], keys, f"{what}: {reason}")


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


def report(figures, against, extra_rows, reasons, out=sys.stdout):
    """Prints the table and a line "failed: CASE: REASON" for every row that failed; 1 when one
    did, else 0."""
    other = figures.get(against) if against else None
    lines = table.build(figures["this"], other, against, extra_rows, reasons)
    print("\n".join(lines), file=out)
    marks = [line.strip("|").split("|")[-1].strip() for line in lines[2:]]
    missed = [line.strip("|").split("|")[0].strip() for line in lines[2:] if line.rstrip("| ").endswith("miss")]
    print(f"\ntargets: {marks.count('pass')} met, {len(missed)} missed" +
          (f" ({'; '.join(missed)})" if missed else ""), file=out)
    failed = table.failures(figures["this"], other, against, extra_rows, reasons)
    for case, reason in failed:
        print(f"failed: {case}: {reason}", file=out)
    out.flush()
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(prog="./bench", description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--against", metavar="REV", help="also build and measure this revision beside the tree")
    parser.add_argument("--quick", action="store_true",
                        help="short runs: a check that every row runs and checks itself, not figures")
    parser.add_argument("--no-window", action="store_true", help="leave out the window's figures")
    parser.add_argument("--no-fuzz", action="store_true", help="leave out the fuzz targets")
    parser.add_argument("--jobs", type=int, default=min(6, len(os.sched_getaffinity(0))), help="build jobs")
    parser.add_argument("--cpu", type=int, help="the core everything measured runs on (default: the quietest)")
    parser.add_argument("--build", metavar="DIR",
                        help="this tree's build folder (default build-bench/, configured as a release build)")
    parser.add_argument("--fuzz-build", metavar="DIR",
                        help="this tree's fuzz build folder (default build-bench-fuzz/)")
    extras = extra_row_modules()
    for module in extras:
        if hasattr(module, "add_options"):
            module.add_options(parser)
    options = parser.parse_args()
    settings = QUICK if options.quick else FULL
    release = os.path.abspath(options.build) if options.build else os.path.join(ROOT, "build-bench")
    this = builds.Tree(ROOT, release, os.path.join(ROOT, "build-bench-fuzz"))
    trees = {"this": this}
    figures = {"this": {}}
    reasons = {}
    worktree = None
    scratch = None
    extra_rows = [row for module in extras for row in module_rows(module)]
    own_rows = table.rows()
    try:
        say(f"release build of this tree in {os.path.relpath(release, ROOT)}/")
        this.build_release(options.jobs, configure=options.build is None)
        if options.against:
            revision = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", options.against + "^{commit}"],
                                      capture_output=True, text=True, check=True).stdout.strip()
            scratch = tempfile.mkdtemp(prefix="vxl-bench-against-")
            say(f"release build of {revision} in {scratch}")
            worktree, trees[options.against] = against_tree(revision, scratch, options.jobs)
            figures[options.against] = {}
        cpu = options.cpu if options.cpu is not None else quietest_cpu()
        say(f"everything measured runs on core {cpu}")
        context = Context(trees, this, settings, figures, cpu, options, reasons)
        say("the screens and volumes of this tree, to check every run by")
        volumes = screens.Volumes(this.reader, this.run_folder)
        references = screens.References(this.reader, this.run_folder)
        bench_keys = [k for k in _keys_of(own_rows) if k.startswith("bench:")]
        measured_by("the in-process benchmarks", bench_keys, context, in_process_figures, own_rows + extra_rows)
        process_keys = [k for k in _keys_of(own_rows) if k.split(":")[0] in ("esc", "empty", "keys")]
        measured_by("the whole-process runs", process_keys, context, whole_process_figures, volumes)
        floor_figures(figures["this"])
        command_keys = [k for k in _keys_of(own_rows) if k.startswith("cmd:")]
        measured_by("the catalogue's commands", command_keys, context, catalogue_command_figures)
        fuzz_keys = [k for k in _keys_of(own_rows) if k.startswith("fuzz:")]
        if options.no_fuzz:
            context.skip(fuzz_keys, "--no-fuzz")
        else:
            measured_by("the fuzz targets", fuzz_keys, context, fuzz_figures, options.jobs, options.fuzz_build)
        window_keys = [k for k in _keys_of(own_rows) if k.startswith("window:")]
        if options.no_window:
            context.skip(window_keys, "--no-window")
        else:
            measured_by("the window", window_keys, context, window_figures, references)
        for module in extras:
            if hasattr(module, "measure"):
                say(f"{module.__name__}")
                measured_by(module.__name__, _keys_of(module_rows(module)), context, module.measure)
    except (RowFailure, screens.WrongScreen, RuntimeError) as failure:
        # Nothing could be measured (this tree does not build, or its screens cannot be read).
        say(f"FAILED: {failure}")
        reasons[""] = str(failure)
    finally:
        if worktree is not None:
            worktree.remove()
        if scratch is not None:
            subprocess.run(["rm", "-rf", scratch], check=False)
    return report(figures, options.against, extra_rows, reasons)


if __name__ == "__main__":
    sys.exit(main())

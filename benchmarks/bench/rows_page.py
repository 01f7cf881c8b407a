"""The page's rows (benchmarks/bench/web_bench.js, in Debian's chromium): the bytes before the first
frame, the first frame on an emulated slow network (1.6 Mbit/s, 150 ms round trip) and with the
CPU slowed 4x, and the CPU of the browser while the subject index pulses beside a bare page putting
the same rows at 50 Hz. What they need is made first: playwright-core (web/tools/web_tools.sh, as
the page's tests install it) and the site, built from the bench's own release build
(web/tools/web_build.sh --site --from build-bench). Every first frame is checked against the
headless host's title screen, the pulse against its index; a row that could not be taken says why
and fails. With --against REV, REV's site is built and measured too. --no-page leaves the rows out."""

import json
import os
import subprocess
import tempfile

import screens
import table

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
KB = 1024
KEYS = {"bytes": "page:bytes", "slow_first_frame": "page:slow_first_frame",
        "cpu4_first_frame": "page:cpu4_first_frame", "pulse_cpu": "page:pulse_cpu", "bare_cpu": "page:bare_cpu"}


def add_options(parser):
    parser.add_argument("--no-page", action="store_true", help="leave out the browser page's figures")


def _fail(context, name, keys, reason):
    """The figures `keys` of build `name` could not be taken: their rows print `failed:` and why."""
    context.fail(keys, reason, build=name)


def _fail_all(context, name, reason):
    _fail(context, name, list(KEYS.values()), reason)


def _run(argv, what, cwd=ROOT):
    done = subprocess.run(argv, cwd=cwd, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        last = (done.stderr.strip().splitlines() or ["(nothing said)"])[-1]
        raise RuntimeError(f"{what} failed ({done.returncode}): {last}")
    return done.stdout


def _site_of(name, tree):
    """The site of `tree`, built from its release build's data pack; a revision from before
    web/tools/ is built by its scripts/web_build.sh, which builds beside its own build/run."""
    script = os.path.join(tree.source, "web", "tools", "web_build.sh")
    if os.path.exists(script):
        _run([script, "--site", "--from", tree.release], f"the site of {name}", cwd=tree.source)
        return os.path.join(tree.release, "web")
    build = os.path.join(tree.source, "build")
    os.makedirs(build, exist_ok=True)
    for link, target in (("run", tree.run_folder), ("web-tools", os.path.join(ROOT, "build", "web-tools"))):
        if not os.path.lexists(os.path.join(build, link)):
            os.symlink(target, os.path.join(build, link))
    _run([os.path.join(tree.source, "scripts", "web_build.sh"), "--site"], f"the site of {name}", cwd=tree.source)
    return os.path.join(build, "web")


def _references(context, scratch):
    """The headless host's title screen (picture 3, the sound off, as the page's is) and the first
    volume's index, as raw RGB."""
    files = {}
    for name, keys in (("title", "shot:{shot} Esc"), ("index", screens.REFERENCE_KEYS["index"])):
        shot = os.path.join(scratch, f"{name}.png")
        done = subprocess.run([context.this.reader, "--headless", "--keys", keys.format(shot=shot), "/P", "3",
                               "/NOSOUND"], cwd=context.this.run_folder, capture_output=True, timeout=120, check=False)
        if done.returncode != 0 or not os.path.exists(shot):
            raise screens.WrongScreen(f"the {name} screen's reference could not be made (exit {done.returncode})")
        files[name] = os.path.join(scratch, f"{name}.rgb")
        with open(files[name], "wb") as f:
            f.write(screens.png_pixels(shot))
    return files


def measure(context):
    trees = context.trees
    if context.options.no_page:
        context.skip(list(KEYS.values()), "--no-page")
        return
    quick = context.settings["quick"]
    seconds, rounds, runs = ("2", "1", "1") if quick else ("10", "3", "3")
    try:
        context.say("the page's tools: web/tools/web_tools.sh")
        _run([os.path.join(ROOT, "web", "tools", "web_tools.sh")], "installing playwright-core")
    except RuntimeError as failure:
        for name in trees:
            _fail_all(context, name, str(failure))
        return
    with tempfile.TemporaryDirectory(prefix="vxl-bench-page-") as scratch:
        try:
            references = _references(context, scratch)
        except screens.WrongScreen as failure:
            for name in trees:
                _fail_all(context, name, str(failure))
            return
        for name, tree in trees.items():
            figures = context.figures[name]
            try:
                context.say(f"the site of {name}")
                site = _site_of(name, tree)
                context.say(f"the page of {name} in chromium: first frame, slow network, slow CPU, the index's pulse")
                measured = json.loads(_run(["node", os.path.join(ROOT, "benchmarks", "bench", "web_bench.js"),
                                            "--site", site, "--title", references["title"],
                                            "--index", references["index"], "--seconds", seconds,
                                            "--rounds", rounds, "--runs", runs], "the page's figures"))
            except (RuntimeError, ValueError) as failure:
                _fail_all(context, name, str(failure))
                continue
            for figure, key in KEYS.items():
                if figure in measured.get("failed", {}):
                    _fail(context, name, [key], measured["failed"][figure])
                elif figure in measured:
                    figures[key] = round(measured[figure] / KB, 1) if figure == "bytes" else measured[figure]
                else:
                    _fail(context, name, [key], f"web_bench.js gave no {figure}")
            for figure in ("pulse", "bare"):
                runs_of = measured.get(f"{figure}_runs") or []
                if len(runs_of) > 1:
                    figures[f"page:{figure}_cpu~"] = (min(runs_of), max(runs_of))


def rows(Row=table.Row):
    return [
        Row("page: KB from the server before the first frame (title picture 3)", "page:bytes", "KB",
            target=("at_most", 100)),
        Row("page: first frame, 1.6 Mbit/s and 150 ms round trip", "page:slow_first_frame", "s",
            target=("at_most", 1.0)),
        Row("page: first frame, the CPU slowed 4x", "page:cpu4_first_frame", "s", target=("at_most", 0.4)),
        Row("page: the index's pulse, CPU of the browser", "page:pulse_cpu", "percent",
            baseline="a bare page putting the same rows at 50 Hz", baseline_key="page:bare_cpu",
            target=("ratio", 1.2)),
    ]

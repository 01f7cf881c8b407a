#!/usr/bin/env python3
"""The whole-program comparison table.

Runs the reader headless over every key script in tests/whole_program/run_table/cases.txt and takes a digest of
everything the run shows: the exit code, what it printed, every screenshot, the sound log, the port
log and the debug trace. The table shows that a change meant to keep behaviour keeps it byte for byte:

  tests/whole_program/run_table/run_table.py --check            compare the build with tests/whole_program/run_table/expected.txt
  tests/whole_program/run_table/run_table.py --update           record the build's digests in expected.txt
  tests/whole_program/run_table/run_table.py --against REV      build REV in a scratch worktree and print both side by side
  tests/whole_program/run_table/run_table.py --keep DIR         also keep every run's files in DIR to look at

--build DIR picks the build folder (default build/); --against also takes --same-pack, which runs both
binaries on this build's data pack, so that only the code differs. --reader "COMMAND" runs another
build of the reader on the build's data pack in place of its vxlorva (the WebAssembly one under Node,
say), which --check then holds to the same digests.
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
CASES = ROOT / "tests" / "whole_program" / "run_table" / "cases.txt"
EXPECTED = ROOT / "tests" / "whole_program" / "run_table" / "expected.txt"
MISSING = "-"


def read_cases(path=CASES):
    cases = []
    for line in path.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, arguments, script = (field.strip() for field in line.split("|", 2))
        if script == "generated":
            script = walk_script(name)
        cases.append((name, arguments.split(), script))
    return cases


def walk_script(name, keys=1000):
    """A fixed pseudo-random walk of `keys` keys over the menu, every volume, the index and the viewer,
    that follows the screens so that it never leaves the program before its last key."""
    rng = random.Random(name)
    row, screen, out = 1, "menu", []
    while len(out) < keys:
        if screen == "menu":
            key = rng.choice(["Up", "Down", "Down", "Enter"])
            if key == "Enter" and row > 8:
                key = "Up"
            if key == "Up":
                row = max(1, row - 1)
            elif key == "Down":
                row = min(10, row + 1)
            else:
                screen = "index"
        elif screen == "index":
            key = rng.choice(["Up", "Down", "Down", "PgUp", "PgDn", "Home", "End", "Enter", "Enter", "Esc", "wait:40"])
            screen = {"Enter": "viewer", "Esc": "menu"}.get(key, screen)
        else:
            key = rng.choice(["Up", "Down", "PgUp", "PgDn", "PgDn", "Home", "End", "Left", "Right", "Right", "Esc"])
            screen = "index" if key == "Esc" else screen
        out.append(key)
    out.append("shot:@")
    out += {"menu": [], "index": ["Esc"], "viewer": ["Esc", "Esc"]}[screen]
    out.append("Esc")
    return " ".join(out)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:16]


def run_case(reader, pack, case, knows_port_log, keep):
    name, arguments, script = case
    with tempfile.TemporaryDirectory(prefix="vxl-run-table-") as scratch:
        scratch = Path(scratch)
        shots = []
        tokens = []
        for token in script.split():
            if token == "shot:@":
                shots.append(scratch / f"shot-{len(shots) + 1}")
                token = f"shot:{shots[-1]}"
            tokens.append(token)
        logs = {"sound": scratch / "sound.log", "debug": scratch / "debug.log"}
        command = reader + ["--headless", "--keys-file", str(scratch / "keys"),
                   "--sound-log", str(logs["sound"]), "--debug-log", str(logs["debug"])]
        if knows_port_log:
            logs["ports"] = scratch / "ports.log"
            command += ["--port-log", str(logs["ports"])]
        (scratch / "keys").write_text(" ".join(tokens))
        result = subprocess.run(command + arguments, cwd=pack, capture_output=True, timeout=600)
        rows = [("exit", str(result.returncode)), ("stdout", digest(result.stdout)), ("stderr", digest(result.stderr))]
        for index, shot in enumerate(shots, 1):
            rows.append((f"shot-{index}", digest(shot.read_bytes()) if shot.exists() else "none"))
        for log in ("sound", "ports", "debug"):
            path = logs.get(log)
            rows.append((log, digest(path.read_bytes()) if path and path.exists() else MISSING))
        if keep:
            target = Path(keep) / name
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(scratch, target)
            (target / "stdout").write_bytes(result.stdout)
            (target / "stderr").write_bytes(result.stderr)
        return [(name, item, value) for item, value in rows]


def run_table(build, pack=None, keep=None, reader=None):
    build = Path(build).resolve()
    binary = build / "vxlorva"
    pack = Path(pack).resolve() if pack else build / "run"
    if reader:
        reader = shlex.split(reader)
    elif binary.exists():
        reader = [str(binary)]
    else:
        sys.exit(f"run_table: no reader at {binary}: build it first")
    knows_port_log = "--port-log" in subprocess.run(reader + ["--help"], capture_output=True, text=True).stdout
    cases = read_cases()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = pool.map(lambda case: run_case(reader, pack, case, knows_port_log, keep), cases)
        return [row for rows in results for row in rows]


def format_rows(rows):
    return "".join(f"{name:<28} {item:<8} {value}\n" for name, item, value in rows)


def parse_rows(text):
    rows = []
    for line in text.splitlines():
        if line.strip() and not line.startswith("#"):
            name, item, value = line.split()
            rows.append((name, item, value))
    return rows


def build_revision(revision, scratch):
    tree = scratch / "tree"
    subprocess.run(["git", "-C", str(ROOT), "worktree", "add", "--detach", str(tree), revision], check=True,
                   stdout=subprocess.DEVNULL)
    build = tree / "build"
    subprocess.run(["cmake", "-S", str(tree), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build), "--target", "vxlorva", "datapack"], check=True,
                   stdout=subprocess.DEVNULL)
    return tree, build


def against(revision, build, same_pack):
    scratch = Path(tempfile.mkdtemp(prefix="vxl-run-table-against-"))
    tree = None
    try:
        tree, old_build = build_revision(revision, scratch)
        pack = Path(build) / "run" if same_pack else None
        before = {(n, i): v for n, i, v in run_table(old_build, pack)}
        after = run_table(build)
    finally:
        if tree:
            subprocess.run(["git", "-C", str(ROOT), "worktree", "remove", "--force", str(tree)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(scratch, ignore_errors=True)
    differ = 0
    print(f"{'case':<28} {'item':<8} {revision[:12]:<16} {'this tree':<16}")
    for name, item, value in after:
        old = before.get((name, item), MISSING)
        status = "same" if old == value else "not logged before" if old == MISSING else "DIFFERS"
        differ += status == "DIFFERS"
        print(f"{name:<28} {item:<8} {old:<16} {value:<16} {status}")
    print(f"{len(after) - differ} same, {differ} differ")
    return 1 if differ else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--update", action="store_true")
    mode.add_argument("--against", metavar="REV")
    parser.add_argument("--same-pack", action="store_true")
    parser.add_argument("--keep", metavar="DIR")
    parser.add_argument("--reader", metavar="COMMAND")
    options = parser.parse_args()

    if options.against:
        return against(options.against, options.build, options.same_pack)
    rows = run_table(options.build, keep=options.keep, reader=options.reader)
    if options.update:
        EXPECTED.write_text("# Digests of every case in cases.txt, written by tests/whole_program/run_table/run_table.py --update.\n"
                            + format_rows(rows))
        print(f"run_table: recorded {len(rows)} digests in {EXPECTED.relative_to(ROOT)}")
        return 0
    if not options.check:
        sys.stdout.write(format_rows(rows))
        return 0
    expected = {(n, i): v for n, i, v in parse_rows(EXPECTED.read_text())}
    actual = {(n, i): v for n, i, v in rows}
    differ = sorted(key for key in expected.keys() | actual.keys() if expected.get(key) != actual.get(key))
    for name, item in differ:
        print(f"{name:<28} {item:<8} recorded {expected.get((name, item), MISSING):<16} "
              f"now {actual.get((name, item), MISSING)}")
    print(f"run_table: {len(actual) - len(differ)} of {len(actual)} digests as recorded"
          + ("" if not differ else "; after an intended change, record them with --update"))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

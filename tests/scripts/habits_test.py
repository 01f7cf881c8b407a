#!/usr/bin/env python3
"""The habits every program of the tree shares, as one table: the reader, the four authors' tools
and the wrappers (./run, ./test, ./bench, scripts/setup.sh). Each row is a program, its arguments,
the exit status it must end with and the first line it must say (on standard output for --help
and --version, on standard error otherwise). The wrappers run in a copy of their scripts in which
scripts/setup.sh is a stub that leaves a mark: --help and a bad option must not leave it, since
they answer without touching the machine.

  tests/scripts/habits_test.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

source, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
version = re.search(r"project\(vxlorva VERSION (\S+)", (source / "CMakeLists.txt").read_text()).group(1)

PROGRAMS = ["vxlorva", "lorva-lint", "lorva-wrap", "lorva-pic", "lorva-clip"]
WRAPPERS = ["./run", "./test", "./bench", "scripts/setup.sh"]
HOSTILE = "--bo\x1b]0;owned\x07\x1b[31mgus"
HOSTILE_SHOWN = r'"--bo\e]0;owned\a\e[31mgus"'
FULL = "/dev/full"

# program, arguments, exit status, where the line is ("out" or "err"), the first line, and where
# standard output goes (None: a pipe the test reads).
rows = []
for name in PROGRAMS:
    rows += [
        (name, ["--help"], 0, "out", f"usage: {name}", None),
        (name, ["--version"], 0, "out", f"{name} (VEXL Lorva) {version}", None),
        (name, ["--bogus"], 2, "err", f'{name}: unknown option "--bogus"', None),
        (name, [HOSTILE], 2, "err", f"{name}: unknown option {HOSTILE_SHOWN}", None),
        (name, ["--help"], 1, "err", f"{name}: cannot write to standard output: No space left on device", FULL),
        (name, ["--version"], 1, "err", f"{name}: cannot write to standard output: No space left on device", FULL),
    ]
for name in WRAPPERS:
    rows += [
        (name, ["--help"], 0, "out", "usage: ", None),
        (name, ["--bogus"], 2, "err", f'{name}: ', None),
        (name, [HOSTILE], 2, "err", f"{name}: ", None),
    ]
# Where a rule is each program's own.
rows += [
    ("scripts/setup.sh", ["--packages", "bogus"], 2, "err", 'scripts/setup.sh: --packages wants a command', None),
    ("./run", ["--web", "--bogus"], 2, "err", './run: unknown option for --web "--bogus"', None),
    ("./run", ["--keys"], 2, "err", "./run: --keys needs a value", None),
    ("./run", ["--headles"], 2, "err", './run: unknown option "--headles"', None),
    ("vxlorva", ["--headless", "--keys", "wiggle"], 2, "err", 'vxlorva: key script: cannot read the token "wiggle"',
     None),
    ("vxlorva", ["--headless", "--keys", "Esc", "-h", "/?"], 0, "err",
     'vxlorva: ignoring "-h" and "/?": the program takes only /NOSOUND and /P N (see vxlorva --help)', None),
    ("vxlorva", ["--headless", "--keys-file", "-"], 1, "err", 'vxlorva: the key script "-" cannot be read: it is empty',
     None),
    ("vxlorva", ["--find", "ship"], 1, "err", "vxlorva: cannot write to standard output: No space left on device",
     FULL),
    ("lorva-lint", ["--strict=1", "--", "a\nFAKE: 1 problem"], 1, "err",
     r'lorva-lint: "a\nFAKE: 1 problem": cannot read: no such file', None),
    ("lorva-pic", ["import", "--colours=x", "a.png", "b.lbm"], 2, "err",
     "lorva-pic: --colours takes a whole number from 2 to 208", None),
    ("lorva-clip", ["mix\x1b[2J"], 2, "err", r'lorva-clip: unknown command "mix\e[2J"', None),
]

scratch = Path(tempfile.mkdtemp(prefix="vxl-habits-"))
tree = scratch / "tree"
for part in ["run", "test", "bench", "scripts", "docs/man", "benchmarks/bench"]:
    (tree / part).parent.mkdir(parents=True, exist_ok=True)
    copy = shutil.copytree if (source / part).is_dir() else shutil.copy2
    copy(source / part, tree / part)
# Data packs in a folder whose name would set the terminal's title and colours, each with one file
# wrong: every line naming a file of theirs shows its path quoted.
HOSTILE_PACK = "pack\x1b]0;owned\x07\x1b[31m"
HOSTILE_PACK_SHOWN = r"pack\e]0;owned\a\e[31m"
packs = {}
for kind in ["empty-font", "no-volume", "folder-volume", "huge-volume"]:
    packs[kind] = scratch / kind / HOSTILE_PACK
    shutil.copytree(build / "run", packs[kind])
    volume = packs[kind] / "DATA" / "VX1LORVA.TXT"
    if kind == "empty-font":
        (packs[kind] / "lbm" / "FONT.LBM").write_bytes(b"")
    elif kind == "no-volume":
        volume.unlink()
    elif kind == "folder-volume":
        volume.unlink()
        volume.mkdir()
    else:
        os.truncate(volume, 10 << 30)


def shown_pack(kind):
    return f'"{scratch}/{kind}/{HOSTILE_PACK_SHOWN}'


def reading(kind, keys):
    return ["--headless", "--data", str(packs[kind]), "--keys", keys, "/NOSOUND"]


rows += [
    ("vxlorva", reading("empty-font", "Esc"), 0, "err",
     f'vxlorva: lbm\\FONT.LBM ({shown_pack("empty-font")}/lbm/FONT.LBM") is empty', None),
    ("vxlorva", reading("no-volume", "Enter Esc Esc"), 1, "err",
     f'vxlorva: DATA\\VX1LORVA.TXT was not found in {shown_pack("no-volume")}" (--data DIR', None),
    ("vxlorva", reading("folder-volume", "Enter Esc Esc"), 1, "err",
     f'vxlorva: DATA\\VX1LORVA.TXT ({shown_pack("folder-volume")}/DATA/VX1LORVA.TXT") cannot be read: a folder', None),
    ("vxlorva", reading("huge-volume", "Enter Esc Esc"), 1, "err",
     f'vxlorva: DATA\\VX1LORVA.TXT ({shown_pack("huge-volume")}/DATA/VX1LORVA.TXT") holds 10,737,418,240 bytes',
     None),
]
mark = scratch / "set-up-ran"
# The set-up that ./run, ./test and ./bench source, standing in: it only leaves the mark.
stub = f'touch "{mark}"\nexit 97\n'
real_setup = tree / "scripts" / "real_setup.sh"
shutil.move(tree / "scripts" / "setup.sh", real_setup)
(tree / "scripts" / "setup.sh").write_text(stub)

failures = 0
for name, arguments, status, stream, first, stdout in rows:
    if name in WRAPPERS:
        command = [str(tree / name)] if name != "scripts/setup.sh" else ["bash", str(real_setup)]
        folder = tree
    else:
        command = [str(build / name)]
        folder = build / "run"
    out_file = open(stdout, "w") if stdout else subprocess.PIPE
    mark.unlink(missing_ok=True)
    run = subprocess.run(command + arguments, cwd=folder, stdout=out_file, stderr=subprocess.PIPE,
                         stdin=subprocess.DEVNULL, timeout=120)
    if stdout:
        out_file.close()
    said = {"out": (run.stdout or b"").decode(errors="replace"), "err": run.stderr.decode(errors="replace")}
    line = said[stream].split("\n", 1)[0]
    problems = []
    if run.returncode != status:
        problems.append(f"exit {run.returncode}, not {status}")
    if not line.startswith(first):
        problems.append(f"{stream} begins {line!r}, not {first!r}")
    if any(ord(c) < 0x20 and c not in "\n\t" for c in said["err"]):
        problems.append(f"a control byte reached the terminal: {said['err']!r}")
    if name in WRAPPERS and mark.exists():
        problems.append("it ran the set-up")
    if problems:
        failures += 1
        print(f"FAIL: {name} {arguments!r}: " + "; ".join(problems), file=sys.stderr)
shutil.rmtree(scratch, ignore_errors=True)
print(f"habits: {len(rows) - failures} passed, {failures} failed")
sys.exit(1 if failures else 0)

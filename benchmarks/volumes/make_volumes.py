#!/usr/bin/env python3
"""Writes the benchmarks' volumes: LIMIT.TXT, a volume at the limits of the format (1,000 entry
lines, 1,999 line feeds, close to 64 KB), and QUARTER.TXT, its first 250 entries closed by the same
closing entry line, for setting a walk of the whole index beside one of a quarter of the entries.
Normal, hidden and heading entries are mixed, entry names are 30 to 35 bytes, and entry 500 is the
longest, 200 body lines; every other entry has one body line or none.
  make_volumes.py [FOLDER]   (default: the folder of this script)
  make_volumes.py --check    exits 1 when the committed volumes are not what it writes"""

import os
import sys

ENTRIES = 1000  # entry lines, the closing one included
LONGEST = 500
LONGEST_LINES = 200
BODY_LINES = 999  # line feeds in all: ENTRIES + BODY_LINES = 1,999
WORDS = ("amber", "basalt", "cinder", "delta", "ember", "fjord", "granite", "harbour", "isthmus", "juniper",
         "kestrel", "lagoon", "meadow", "nectar", "orchard", "pebble", "quarry", "ridge", "summit", "tundra")


def marker(entry):
    if entry == ENTRIES - 1:
        return b"@"
    if entry % 25 == 12:
        return b"\x9c"  # a heading, which the selection passes over
    if entry % 7 == 3:
        return b"^"  # hidden
    return b"@"


def name(entry):
    words = [WORDS[(entry * 7 + i * 3) % len(WORDS)] for i in range(4)]
    text = f"{entry:04d} " + " ".join(words)
    width = 30 + entry % 6
    return (text + " " * width)[:width].rstrip().ljust(width, "-")


def body_line(entry, line):
    words = [WORDS[(entry + line * 5 + i) % len(WORDS)] for i in range(5)]
    return " ".join(words)[:26].rstrip()


def body_counts():
    counts = [0] * ENTRIES
    counts[LONGEST] = LONGEST_LINES
    left = BODY_LINES - LONGEST_LINES
    entry = 0
    while left > 0:
        if entry != LONGEST and entry < ENTRIES - 1:
            counts[entry] += 1
            left -= 1
        entry = (entry + 1) % (ENTRIES - 1)
    return counts


def volume(entries):
    counts = body_counts()
    lines = []
    for entry in range(entries - 1):
        lines.append(marker(entry) + name(entry).encode("ascii"))
        lines += [body_line(entry, k).encode("ascii") for k in range(counts[entry])]
    lines.append(b"@" + b"End of the volume")
    return b"".join(line + b"\r\n" for line in lines)


def volumes():
    return {"LIMIT.TXT": volume(ENTRIES), "QUARTER.TXT": volume(ENTRIES // 4)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.argv[1:] == ["--check"]:
        for file, content in volumes().items():
            with open(os.path.join(here, file), "rb") as f:
                if f.read() != content:
                    print(f"{file} differs from what make_volumes.py writes", file=sys.stderr)
                    return 1
        return 0
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    for file, content in volumes().items():
        assert len(content) <= 65535 and content.count(b"\n") <= 2000, file
        with open(os.path.join(folder, file), "wb") as f:
            f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())

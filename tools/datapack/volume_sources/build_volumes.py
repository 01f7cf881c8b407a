#!/usr/bin/env python3
"""Builds the lore volumes in assets/volumes/DATA/ from their readable sources in this folder.

Source form (one *.src file per volume, plain ASCII, any line ends):

  == Name        a heading entry (written with the heading marker byte 0x9C)
  @ Name         a normal entry
  ^ Name         a hidden entry
  %% text        a comment, dropped
  | text         a verbatim body line, kept as it stands ("|" alone is a blank body line)
  - text         a list item: wrapped with its continuation lines indented by two spaces
  (other text)   running text: consecutive lines are joined into one paragraph and wrapped
  (blank line)   ends a paragraph; paragraphs are separated by one blank body line

The last entry line of a source is the volume's closing entry and must be the source's last line.
Body lines are wrapped to the screen width in the font, measured with the glyph widths of
src/formats/glyph_tables.h: the pen starts at column 5 and advances by (width - 1) per character, and
a line's last pixel column must not pass 319.

  build_volumes.py            write every volume
  build_volumes.py --check    compare the written volumes with their sources; exit 1 on a difference
  build_volumes.py --stats    print size, lines and entry counts of every volume
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent.parent
OUT = ROOT / "assets" / "volumes" / "DATA"
GLYPHS = ROOT / "src" / "lbm" / "glyph_tables.h"

VOLUMES = [
    ("vx1lorva.src", "VX1LORVA.TXT"),
    ("vx2lorva.src", "VX2LORVA.TXT"),
    ("vx4lorva.src", "VX4LORVA.TXT"),
    ("vx4lorvb.src", "VX4LORVB.TXT"),
    ("vx3lorva.src", "VX3LORVA.TXT"),
    ("vx3lorvb.src", "VX3LORVB.TXT"),
    ("hist.src", "HIST.TXT"),
]

HEADING = 0x9C
LAST_COLUMN = 319
FIRST_COLUMN = 5
MAX_NAME = 50
FORBIDDEN = set("<>`~^\t")


def load_widths():
    widths = [1] * 256
    text = GLYPHS.read_text(encoding="ascii")
    for code, width in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*,\s*\d+\s*,\s*\d+\s*\}", text):
        widths[int(code)] = int(width)
    if widths[ord("m")] == 1:
        sys.exit(f"{GLYPHS}: no glyph cells found")
    return widths


WIDTHS = load_widths()


def last_column(text):
    return FIRST_COLUMN + sum(WIDTHS[ord(c)] - 1 for c in text)


def fits(text):
    return last_column(text) <= LAST_COLUMN


class SourceError(Exception):
    pass


def wrap(words, first_prefix="", next_prefix=""):
    lines, line, prefix = [], "", first_prefix
    for word in words:
        candidate = prefix + word if not line else line + " " + word
        if not line:
            if not fits(candidate):
                raise SourceError(f"word too wide for one line: {word!r}")
            line = candidate
        elif fits(candidate):
            line = candidate
        else:
            lines.append(line)
            prefix = next_prefix
            line = prefix + word
            if not fits(line):
                raise SourceError(f"word too wide for one line: {word!r}")
    if line:
        lines.append(line)
    return lines


def check_text(text, where):
    bad = sorted({c for c in text if c in FORBIDDEN or not (32 <= ord(c) <= 126)})
    if bad:
        raise SourceError(f"{where}: characters without a glyph or not allowed: {bad!r}")


def build(source_path):
    """Returns the volume's bytes and a list of entries (kind, name, body line count)."""
    out = []          # lines as byte strings, without CR LF
    entries = []
    body = None       # body lines of the current entry
    para = []         # words of the running paragraph
    item = None       # words of the running list item
    pending_blank = False

    def flush():
        nonlocal para, item, pending_blank
        for words, first, nxt in ((para, "", ""), (item or [], "- ", "  ")):
            if words:
                if pending_blank and body:
                    body.append("")
                if words is item:
                    body.extend(wrap(words[1:], first, nxt))
                else:
                    body.extend(wrap(words))
                pending_blank = False
        para, item = [], None

    def close_entry():
        if body is not None:
            flush()
            out.extend(line.encode("ascii") for line in body)
            entries[-1][2] = len(body)

    raw = source_path.read_text(encoding="ascii").splitlines()
    for number, line in enumerate(raw, 1):
        where = f"{source_path.name}:{number}"
        try:
            line = line.rstrip()
            if line.startswith("%%"):
                continue
            check_text(line.replace("^", "", 1) if line.startswith("^") else line, where)
            marker = None
            if line.startswith("== "):
                marker, name = HEADING, line[3:]
            elif line[:1] in ("@", "^"):
                marker, name = ord(line[0]), line[1:].lstrip(" ")
            if marker is not None:
                close_entry()
                if len(name) > MAX_NAME:
                    raise SourceError(f"{where}: entry name over {MAX_NAME} bytes: {name!r}")
                if not fits(name) or not fits(name.upper()):
                    raise SourceError(f"{where}: entry name wider than the screen: {name!r}")
                out.append(bytes([marker]) + name.encode("ascii"))
                entries.append([marker, name, 0])
                body, para, item, pending_blank = [], [], None, False
                continue
            if body is None:
                if line:
                    raise SourceError(f"{where}: text before the first entry line")
                continue
            if not line:
                flush()
                pending_blank = True
            elif line.startswith("|"):
                flush()
                text = line[2:] if line.startswith("| ") else line[1:]
                if not fits(text):
                    raise SourceError(f"{where}: verbatim line wider than the screen: {text!r}")
                if pending_blank and body:
                    body.append("")
                pending_blank = False
                body.append(text)
            elif line.startswith("- "):
                flush()
                item = line.split()
            elif item is not None:
                item.extend(line.split())
            else:
                para.extend(line.split())
        except SourceError as error:
            msg = str(error)
            raise SourceError(msg if msg.startswith(source_path.name) else f"{where}: {msg}")
    if body:
        close_entry()
        raise SourceError(f"{source_path.name}: the closing entry line must be the last line")
    close_entry()
    if len(entries) < 3:
        raise SourceError(f"{source_path.name}: fewer than three entry lines")
    data = b"".join(line + b"\r\n" for line in out)
    if len(data) > 65535 or len(out) > 2000:
        raise SourceError(f"{source_path.name}: over the limits ({len(data)} bytes, {len(out)} lines)")
    return data, entries


def stats(name, data, entries):
    kinds = {"@": 0, "^": 0, "heading": 0}
    for marker, _, _ in entries[:-1]:
        kinds["heading" if marker == HEADING else chr(marker)] += 1
    bodies = [n for marker, _, n in entries[:-1] if marker != HEADING]
    lines = data.count(b"\n")
    return (f"{name}: {len(data)} bytes, {lines} lines, {len(entries)} entry lines "
            f"({kinds['@']} normal, {kinds['^']} hidden, {kinds['heading']} headings, closing), "
            f"empty {sum(1 for n in bodies if n == 0)}, over 22 lines {sum(1 for n in bodies if n > 22)}, "
            f"over 60 lines {sum(1 for n in bodies if n > 60)}, longest {max(bodies, default=0)}")


def lint(path):
    """Checks a written volume byte by byte, independently of its source."""
    data = path.read_bytes()
    problems = []
    if len(data) > 65535:
        problems.append(f"{len(data)} bytes, over 65535")
    if data.count(b"\n") > 2000:
        problems.append(f"{data.count(bytes([10]))} line feeds, over 2000")
    if not data.endswith(b"\r\n"):
        problems.append("does not end with CR LF")
    lines = data.split(b"\n")[:-1]
    kinds = []
    for number, line in enumerate(lines, 1):
        if not line.endswith(b"\r") or b"\r" in line[:-1]:
            problems.append(f"line {number}: line feed without CR, or a stray CR")
            continue
        text = line[:-1]
        marker = text[:1]
        if marker and marker[0] in (0x40, 0x5E, HEADING):
            kinds.append((number, marker[0]))
            text = text[1:]
            if len(text) > MAX_NAME:
                problems.append(f"line {number}: entry name over {MAX_NAME} bytes")
        for byte in text:
            if byte < 32 or byte > 126 or chr(byte) in FORBIDDEN:
                problems.append(f"line {number}: byte {byte:#04x} has no glyph or is not allowed")
                break
        else:
            if not fits(text.decode()) or (kinds and kinds[-1][0] == number and not fits(text.decode().upper())):
                problems.append(f"line {number}: wider than the screen (last column {last_column(text.decode())})")
    if len(kinds) < 3:
        problems.append("fewer than three entry lines")
    elif kinds[-1][0] != len(lines):
        problems.append("the closing entry line is not the last line")
    else:
        markers = [m for _, m in kinds]
        if markers[1] == HEADING or markers[-2] == HEADING:
            problems.append("entry 1 or the entry before the closing line is a heading")
        for (n1, m1), (n2, m2) in zip(kinds, kinds[1:]):
            if m1 == HEADING and m2 == HEADING:
                problems.append(f"line {n2}: two headings in a row")
            if m1 == HEADING and n2 != n1 + 1:
                problems.append(f"line {n1 + 1}: body lines under a heading are never shown")
    if lines and lines[0][:1] not in (b"@", b"^", bytes([HEADING])):
        problems.append("the first line is not an entry line")
    for problem in problems:
        print(f"{path}: {problem}", file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) > 2 and argv[1] == "--lint":
        return max(lint(pathlib.Path(p)) for p in argv[2:])
    mode = argv[1] if len(argv) > 1 else "--write"
    if mode not in ("--write", "--check", "--stats"):
        print(__doc__, file=sys.stderr)
        return 2
    status = 0
    for source, target in VOLUMES:
        path = HERE / source
        if not path.exists():
            continue
        try:
            data, entries = build(path)
        except SourceError as error:
            print(error, file=sys.stderr)
            status = 1
            continue
        dest = OUT / target
        if mode == "--check":
            if not dest.exists() or dest.read_bytes() != data:
                print(f"{dest.relative_to(ROOT)}: differs from {source}", file=sys.stderr)
                status = 1
        elif mode == "--write":
            OUT.mkdir(parents=True, exist_ok=True)
            dest.write_bytes(data)
        if mode != "--check":
            print(stats(target, data, entries))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Every #include "..." of the sources in src/ and tools/ keeps to the layering tables of the
maintainer's guide (docs/maintainers-guide.md, the tables whose last column is "may include"): a
file may include its own folder's files and those of the folders its row names, and nothing above.
A header is named by its path under src/ (or, for a tool's own, under tools/). A file in a folder
without a row, an include the table does not allow and an include that names no file each fail the
test, one line for each.

    tests/scripts/layering_test.py SOURCE-DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CODE = re.compile(r"`([^`]+)`")
ROOTS = ("src", "tools")


def layering_table(guide):
    """The rows of every table whose header ends in `| may include |`: each row's folders and files
    (relative to the checkout, "src/lbm/") and the folders its files may include ("src/formats")."""
    rows, inside = [], False
    for line in guide.splitlines():
        if line.startswith("|") and line.rstrip().endswith("| may include |"):
            inside = True
            continue
        if not inside or line.startswith("|---"):
            continue
        if not line.startswith("|"):
            inside = False
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        places = CODE.findall(cells[0])
        allowed = [name.strip("/") for name in CODE.findall(cells[2])]
        allowed = [name if name.startswith(ROOTS) and "/" in name else "src/" + name for name in allowed]
        rows.append((places, allowed))
    return rows


def under(path, folder):
    return path.startswith(folder.rstrip("/") + "/")


def row_of(path, rows):
    """The row of the file at `path` (relative to the checkout): the longest folder or file that holds it."""
    best, best_length = None, -1
    for index, (places, _) in enumerate(rows):
        for place in places:
            if (place.endswith("/") and path.startswith(place)) or path == place:
                if len(place) > best_length:
                    best, best_length = index, len(place)
    return best


def named_file(source, root, included):
    """The file an include names, relative to the checkout: under src/, or for a tool first under tools/."""
    for base in ((root,) if root == "src" else (root, "src")):
        if (source / base / included).is_file():
            return f"{base}/{included}"
    return None


def faults(source):
    rows = layering_table((source / "docs" / "maintainers-guide.md").read_text(encoding="utf-8"))
    if not rows:
        return ["docs/maintainers-guide.md: no layering table (| folder | library | may include |)"]
    found = []
    for root in ROOTS:
        for file in sorted((source / root).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            path = file.relative_to(source).as_posix()
            own = row_of(path, rows)
            if own is None:
                found.append(f"{path}: its folder has no row in the layering table")
                continue
            for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
                target = named_file(source, root, included)
                if target is None:
                    found.append(f'{path}: #include "{included}" names no file by its path under {root}/')
                    continue
                theirs = row_of(target, rows)
                if theirs == own:
                    continue
                if theirs is None or not any(under(target, folder) for folder in rows[own][1]):
                    found.append(f'{path}: #include "{included}" is not allowed by its row of the layering table')
    return found


def main():
    found = faults(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

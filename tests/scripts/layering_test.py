#!/usr/bin/env python3
"""Every #include "..." of the sources in src/ keeps to the layering table of the maintainer's guide
(docs/maintainers-guide.md, the table under "may include"): a file may include its own folder's
files and those of the folders its row names, and nothing above. A file in a folder without a row,
an include the table does not allow and an include that names no file of src/ each fail the test,
one line for each.

    tests/scripts/layering_test.py SOURCE-DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
CODE = re.compile(r"`([^`]+)`")


def layering_table(guide):
    """The rows of the table whose header is `| folder | library | may include |`: each row's
    folders and files (relative to src/) and the folders its files may include."""
    rows, inside = [], False
    for line in guide.splitlines():
        if line.startswith("| folder | library | may include |"):
            inside = True
            continue
        if not inside or line.startswith("|---"):
            continue
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        places = [name.removeprefix("src/") for name in CODE.findall(cells[0])]
        allowed = [name.strip("/") for name in CODE.findall(cells[2])]
        rows.append((places, allowed))
    return rows


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


def row_of(path, rows):
    """The row of the file at `path` (relative to src/): the longest folder or file that holds it."""
    best, best_length = None, -1
    for index, (places, _) in enumerate(rows):
        for place in places:
            if (place.endswith("/") and path.startswith(place)) or path == place:
                if len(place) > best_length:
                    best, best_length = index, len(place)
    return best


def faults(source):
    src = source / "src"
    rows = layering_table((source / "docs" / "maintainers-guide.md").read_text(encoding="utf-8"))
    if not rows:
        return ["docs/maintainers-guide.md: no layering table (| folder | library | may include |)"]
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        path = file.relative_to(src).as_posix()
        own = row_of(path, rows)
        if own is None:
            found.append(f"src/{path}: its folder has no row in the layering table")
            continue
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            if (file.parent / included).is_file() and "/" not in included:
                continue  # a file beside it
            if not (src / included).is_file():
                found.append(f'src/{path}: #include "{included}" names no file of src/')
                continue
            theirs = row_of(included, rows)
            if theirs == own:
                continue
            if theirs is None or not any(under(included, folder + "/") for folder in rows[own][1]):
                found.append(f'src/{path}: #include "{included}" is not allowed by its row of the layering table')
    return found


def main():
    found = faults(pathlib.Path(sys.argv[1]))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

"""Which screen the reader shows, so that a figure is only taken on the screen it names. A window
is told from its pixels: the references are headless screenshots of this tree's reader, each
reached by its own key path (the menu after a visit of the index and back, the first volume's
index, its first entry), and a capture of the window is read at the centre of each of its 320 x
200 pixels. A headless run is told from the screen's text at its checkpoints (Volumes, check_walk):
which screen, which volume, which selection."""

import glob
import os
import subprocess
import tempfile

WIDTH, HEIGHT = 320, 200
# A screen is the one named when at least this share of its pixels is as in its reference, and
# more than in any other reference (the index's pulsing row is a few per cent of it).
MATCH = 0.9
# The references must differ from each other in at least this share of their pixels.
DISTINCT = 0.05

REFERENCE_KEYS = {
    "menu": "Enter Esc shot:{shot} Esc",
    "index": "Enter shot:{shot} Esc Esc",
    "viewer": "Enter Enter shot:{shot} Esc Esc Esc",
}


class WrongScreen(RuntimeError):
    """A run was not on the screen it was to be measured on."""


def _rgb(argv):
    done = subprocess.run(argv, capture_output=True, timeout=60, check=False)
    return done.stdout if done.returncode == 0 else None


def png_pixels(path):
    """The 320 x 200 RGB bytes of a headless screenshot."""
    pixels = _rgb(["convert", path, "-depth", "8", "rgb:-"])
    if pixels is None or len(pixels) != WIDTH * HEIGHT * 3:
        raise WrongScreen(f"{path}: not a 320 x 200 screenshot")
    return pixels


def window_pixels(window, env):
    """The window's picture read at the centre of each screen pixel: the 320 x 200 screen at 4:3,
    centred on black in the window; None when it cannot be captured."""
    capture = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=env, capture_output=True,
                             timeout=60, check=False)
    if capture.returncode != 0:
        return None
    data = capture.stdout
    # P6 WIDTH HEIGHT 255, then the bytes.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    at += 1
    width, height = int(fields[1]), int(fields[2])
    body = data[at:]
    # The largest 4:3 area that fits, centred.
    shown_w = min(width, height * 4 // 3)
    shown_h = shown_w * 3 // 4
    left, top = (width - shown_w) // 2, (height - shown_h) // 2
    out = bytearray(WIDTH * HEIGHT * 3)
    columns = [left + (2 * sx + 1) * shown_w // (2 * WIDTH) for sx in range(WIDTH)]
    for sy in range(HEIGHT):
        row = top + (2 * sy + 1) * shown_h // (2 * HEIGHT)
        base = row * width * 3
        for sx, column in enumerate(columns):
            at = base + column * 3
            out[(sy * WIDTH + sx) * 3:(sy * WIDTH + sx) * 3 + 3] = body[at:at + 3]
    return bytes(out)


def same_share(a, b):
    same = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] == b[i:i + 3])
    return same / (len(a) // 3)


class References:
    """The reference screens of this tree's reader, made once."""

    def __init__(self, reader, run_folder):
        self.screens = {}
        with tempfile.TemporaryDirectory(prefix="vxl-bench-screens-") as scratch:
            for name, keys in REFERENCE_KEYS.items():
                shot = os.path.join(scratch, f"{name}.png")
                done = subprocess.run([reader, "--headless", "--keys", keys.format(shot=shot), "/P", "3"],
                                      cwd=run_folder, capture_output=True, timeout=120, check=False)
                if done.returncode != 0 or not os.path.exists(shot):
                    raise WrongScreen(f"the reference screen '{name}' could not be made (exit {done.returncode})")
                self.screens[name] = png_pixels(shot)
        names = list(self.screens)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                if 1 - same_share(self.screens[a], self.screens[b]) < DISTINCT:
                    raise WrongScreen(f"the reference screens '{a}' and '{b}' are too alike to tell apart")

    def judge(self, pixels):
        """(the reference the pixels are nearest, the share of their pixels as in it)."""
        shares = {name: same_share(pixels, screen) for name, screen in self.screens.items()}
        best = max(shares, key=shares.get)
        return best, shares[best]

    def check(self, pixels, expected, what):
        """Raises WrongScreen unless `pixels` show the screen `expected`."""
        if pixels is None:
            raise WrongScreen(f"{what}: the screen could not be captured")
        best, share = self.judge(pixels)
        if best != expected or share < MATCH:
            raise WrongScreen(f"{what}: not on the {expected} (nearest the {best}, {100 * share:.0f} % alike)")


# --- the screen's text -----------------------------------------------------------------------
# A headless run's `text:` dumps say what the screen shows, line by line ("X Y C/C2 TEXT"): the
# walk's checkpoints are judged by them, so that a run is known to have gone where its keys lead.

MENU_FIRST_ROW_Y = 45  # the topic menu's row 1; the rows are 8 pixels apart
MENU_SELECTED = (97, 96)
HEADING = (179, 178)
PULSE_MAIN = range(33, 45)  # the selected index row's main colour as the pulse steps
INDEX_ROWS_X = 5
VIEWER_TITLE_Y = 5
ROW_NAME_BYTES = 75


def text_runs(path):
    """The runs of a text dump as (x, y, c, c2, text)."""
    runs = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f.read().splitlines():
            x, y, colours, *text = line.split(" ", 3)
            c, c2 = colours.split("/")
            runs.append((int(x), int(y), int(c), int(c2), text[0] if text else ""))
    return runs


def _upper(text):
    return "".join(ch.upper() if "a" <= ch <= "z" else ch for ch in text)


class Volumes:
    """The volume of each topic menu row, by the names of its index, as this tree's reader
    prints them (`--print VOLUME`), and the menu's row titles from a dump of its screen."""

    def __init__(self, reader, run_folder):
        with tempfile.TemporaryDirectory(prefix="vxl-bench-screens-") as scratch:
            dump = os.path.join(scratch, "menu.txt")
            done = subprocess.run([reader, "--headless", "--keys", f"text:{dump} Esc", "/P", "3"], cwd=run_folder,
                                  capture_output=True, timeout=120, check=False)
            if done.returncode != 0 or not os.path.exists(dump):
                raise WrongScreen(f"the topic menu's text could not be read (exit {done.returncode})")
            titles = {y: text for _x, y, _c, _c2, text in text_runs(dump)}
        self.names = {}  # menu row -> the names of its volume's index, in order
        files = sorted(glob.glob(os.path.join(run_folder, "DATA", "*.TXT")) +
                       glob.glob(os.path.join(run_folder, "*.TXT")))
        for path in files:
            volume = os.path.splitext(os.path.basename(path))[0].lower()
            done = subprocess.run([reader, "--print", volume], cwd=run_folder, capture_output=True, text=True,
                                  errors="replace", timeout=120, check=False)
            if done.returncode != 0:
                continue
            title, *names = done.stdout.splitlines()
            for row in range(1, 11):
                if titles.get(MENU_FIRST_ROW_Y + 8 * (row - 1)) == title:
                    self.names[row] = names
        if not self.names:
            raise WrongScreen("no volume of the topic menu could be listed with --print")

    def judge(self, runs, screen, row, selection=None):
        """Why `runs` (a text dump) do not show `screen` for menu row `row`, or None when they do."""
        menu = any(text == "Select Option" for *_ignored, text in runs)
        if screen == "menu":
            if not menu:
                return "not on the topic menu"
            selected = [y for _x, y, c, c2, _t in runs if (c, c2) == MENU_SELECTED and y >= MENU_FIRST_ROW_Y]
            want = MENU_FIRST_ROW_Y + 8 * (row - 1)
            if selected != [want]:
                return f"the topic menu's selection is not on row {row}"
            return None
        if menu:
            return f"on the topic menu, not the {screen}"
        names = self.names.get(row)
        if names is None:
            return f"no volume is known for menu row {row}"
        if screen == "viewer":
            titles = [text for _x, y, _c, _c2, text in runs if y == VIEWER_TITLE_Y]
            known = {_upper(name[:ROW_NAME_BYTES]) for name in names} | {_upper(name) for name in names}
            if not titles or titles[0] not in known:
                return f"not the viewer on an entry of menu row {row}'s volume"
            return None
        shown = [(y, c, c2, text) for x, y, c, c2, text in runs if x == INDEX_ROWS_X and y % 8 == 0 and y >= 8]
        cut = {name[:ROW_NAME_BYTES] for name in names}
        if len(shown) < 2 or any(text not in cut for *_ignored, text in shown):
            return f"not the index of menu row {row}'s volume"
        if selection == "opening":
            by_y = {y: (c, c2) for y, c, c2, _t in shown}
            want = 24 if by_y.get(16) == HEADING else 16
            pulsing = [y for y, c, _c2, _t in shown if c in PULSE_MAIN]
            if pulsing != [want]:
                return "the index's selection is not its opening one"
        return None


def check_walk(reader, run_folder, keys, checks, volumes, what, reference=None):
    """Runs the walk `keys` with a dump of the screen's text at each checkpoint and raises
    WrongScreen unless every checkpoint shows its screen, the run ends with 0, and (given the
    dumps of a `reference` run) every dump is the reference's. Returns the dumps' texts."""
    import key_walk  # noqa: E402 (the walk's own module, beside this one)

    with tempfile.TemporaryDirectory(prefix="vxl-bench-walk-") as scratch:
        script, dumps = key_walk.with_text_dumps(keys, checks, scratch)
        script_path = os.path.join(scratch, "keys.txt")
        with open(script_path, "w", encoding="ascii") as f:
            f.write(script)
        try:
            done = subprocess.run([reader, "--headless", "--keys-file", script_path, "/P", "3"], cwd=run_folder,
                                  capture_output=True, timeout=600, check=False)
        except subprocess.TimeoutExpired as expired:
            raise WrongScreen(f"{what}: the checking run did not end within {expired.timeout:.0f} s") from expired
        texts = []
        for number, ((typed, screen, row, selection), path) in enumerate(dumps):
            where = f"{what}: after key {typed} ({keys[typed - 1]})"
            if not os.path.exists(path):
                raise WrongScreen(f"{where}: the screen's text was not written (the run ended with {done.returncode})")
            reason = volumes.judge(text_runs(path), screen, row, selection)
            if reason is not None:
                raise WrongScreen(f"{where}: {reason}")
            with open(path, encoding="utf-8", errors="replace") as f:
                texts.append(f.read())
            if reference is not None and texts[-1] != reference[number]:
                raise WrongScreen(f"{where}: the screen's text is not the reference build's")
        if done.returncode != 0:
            raise WrongScreen(f"{what}: the checking run ended with {done.returncode}, not 0")
    return texts

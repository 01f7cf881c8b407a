"""Which screen the reader shows, told from its pixels, so that a figure is only taken on the
screen it names. The references are headless screenshots of this tree's reader, each reached by
its own key path (the menu after a visit of the index and back, the first volume's index, its
first entry); a headless run is checked by a screenshot taken where its measured run would have
gone on, and a window by a capture of it, read at the centre of each of its 320 x 200 pixels."""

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

    def check_headless(self, reader, run_folder, keys, expected, what):
        """Runs `keys` (a key script whose last key is measured), with a screenshot put before that
        key, and raises WrongScreen unless it shows `expected` and the run still ends with 0."""
        *before, last = keys.split()
        with tempfile.TemporaryDirectory(prefix="vxl-bench-screens-") as scratch:
            shot = os.path.join(scratch, "shot.png")
            script = os.path.join(scratch, "keys.txt")
            with open(script, "w", encoding="ascii") as f:
                f.write(" ".join(before + [f"shot:{shot}", last]) + "\n")
            done = subprocess.run([reader, "--headless", "--keys-file", script, "/P", "3"], cwd=run_folder,
                                  capture_output=True, timeout=600, check=False)
            if done.returncode != 0 or not os.path.exists(shot):
                raise WrongScreen(f"{what}: the checking run ended with {done.returncode}")
            self.check(png_pixels(shot), expected, what)

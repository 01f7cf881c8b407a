"""A fixed key script over every screen of the reader, for timing a whole headless run, with the
places it must pass through so that a run of it can be checked.

From the topic menu it opens each of the eight volumes in turn, moves through its index, opens
entries in the viewer and pages through them, comes back, switches the sound off and on, and ends
on the menu with Esc. The same script is typed into every build that is compared. Each place is
a checkpoint: after key number N (counted from 1) the reader shows the menu with row R selected,
the index of the volume of row R, or the viewer on one of that volume's entries; the walk's last
checkpoint, before its two last Esc, is the first volume's index with its opening selection."""

# Keys in one volume: the index, two entries opened and paged, neighbours, back to the menu. The
# checkpoints after the keys at these places: the index, the viewer, the index again, the menu.
_VOLUME_VISIT = (
    "Enter Down Down Down PgDn Down Enter PgDn PgDn Down Down End Home Right Right Left "
    "Esc Down Down Enter Down PgDn Up PgUp Left Esc End PgUp Up Enter End Esc Home Esc"
).split()
_VISIT_CHECKS = ((0, "index"), (6, "viewer"), (16, "index"), (19, "viewer"), (33, "menu"))
MENU_VOLUMES = 8


def checked_walk(count=1000):
    """(keys, checkpoints) of a walk of `count` keys (at least 300): checkpoints are (number of keys
    typed, screen, menu row, selection) with screen "menu", "index" or "viewer", the menu row
    selected or whose volume is shown, and for the last checkpoint "opening" (the selection the
    volume's index opens with), else None. The last key is the Esc that leaves the program."""
    keys, checks = [], []
    body = count - 2  # then Esc to the menu and Esc to leave
    while len(keys) + MENU_VOLUMES * (len(_VOLUME_VISIT) + 1) + 11 <= body:
        for row in range(1, MENU_VOLUMES + 1):
            start = len(keys)
            keys += _VOLUME_VISIT
            checks += [(start + at + 1, screen, row, None) for at, screen in _VISIT_CHECKS]
            keys.append("Down")
            checks.append((len(keys), "menu", row + 1, None))
        # Row 9 switches the sound off and on again; then back up to row 1.
        keys += ["Enter", "Enter"] + ["Up"] * 8
        checks.append((len(keys), "menu", 1, None))
    # The rest in the first volume's index, moving down and back up.
    keys.append("Enter")
    checks.append((len(keys), "index", 1, None))
    while len(keys) + 2 <= body:
        keys += ["Down", "Up"]
    if len(keys) < body:
        keys.append("Home")
    checks.append((len(keys), "index", 1, "opening"))
    keys.append("Esc")
    checks.append((len(keys), "menu", 1, None))
    keys.append("Esc")
    assert len(keys) == count, len(keys)
    return keys, checks


def key_walk(count=1000):
    """The walk's keys as one key script."""
    return " ".join(checked_walk(count)[0]) + "\n"


def with_text_dumps(keys, checks, folder):
    """The walk as a key script with a dump of the screen's text after each checkpoint's key:
    (script, [(checkpoint, path)])."""
    at = {}
    tokens = []
    dumps = []
    for number, check in enumerate(checks):
        at.setdefault(check[0], []).append((number, check))
    for typed, key in enumerate(keys, start=1):
        tokens.append(key)
        for number, check in at.get(typed, []):
            path = f"{folder}/check-{number:04d}.txt"
            tokens.append(f"text:{path}")
            dumps.append((check, path))
    return " ".join(tokens) + "\n", dumps


if __name__ == "__main__":
    print(key_walk(), end="")

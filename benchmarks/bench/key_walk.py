"""A fixed key script over every screen of the reader, for timing a whole headless run.

From the topic menu it opens each of the eight volumes in turn, moves through its index, opens
entries in the viewer and pages through them, comes back, switches the sound off and on, and ends
on the menu with Esc. The same script is typed into every build that is compared."""

# Keys in one volume: the index, two entries opened and paged, neighbours, back to the menu.
_VOLUME_VISIT = (
    "Enter Down Down Down PgDn Down Enter PgDn PgDn Down Down End Home Right Right Left "
    "Esc Down Down Enter Down PgDn Up PgUp Left Esc End PgUp Up Enter End Esc Home Esc"
).split()
# On the menu: the next row.
_NEXT_ROW = ["Down"]


def key_walk(count=1000):
    """`count` keys (at least 300); the last one is the Esc that leaves the program from the menu."""
    keys = []
    body = count - 2  # then Esc to the menu and Esc to leave
    while len(keys) + 8 * (len(_VOLUME_VISIT) + 1) + 11 <= body:
        for _row in range(8):
            keys += _VOLUME_VISIT + _NEXT_ROW
        # Row 9 switches the sound off and on again; then back up to row 1.
        keys += ["Enter", "Enter"] + ["Up"] * 8
    # The rest in the first volume's index, moving down and back up.
    keys.append("Enter")
    while len(keys) + 2 <= body:
        keys += ["Down", "Up"]
    if len(keys) < body:
        keys.append("Home")
    keys.append("Esc")
    keys.append("Esc")
    assert len(keys) == count, len(keys)
    return " ".join(keys) + "\n"


if __name__ == "__main__":
    print(key_walk(), end="")

"""The one table ./bench prints: each figure beside its baseline from the same run and their
ratio, the target with a mark, and, against another revision, that revision's figure and how
many times better this tree does. A row fails when its figure or its baseline was not taken: the
program failed or timed out, its self-check found it had not measured what the row names, or
nothing measured it at all; each failed row is said with its reason (failures())."""

import statistics

import catalogue_rows

MB = 1_000_000
TITLE_PICTURES = (1, 5, 9, 10, 13, 14, 16, 17, 18, 20)
FUZZ_TARGETS = ("picture", "volume", "clip")
AUDIO_DRIVERS = ("disk", "dummy")
DEFAULT_AGAINST = "3639200"


class Failed:
    """A figure that was not taken, and why: its program failed or timed out, or its self-check
    found that the run had not measured what the row names."""

    def __init__(self, reason):
        self.reason = reason

    def __repr__(self):
        return f"Failed({self.reason!r})"


class Skipped:
    """A figure left out on purpose (an option said so); its row is not a failure."""

    def __init__(self, reason):
        self.reason = reason

    def __repr__(self):
        return f"Skipped({self.reason!r})"


class Row:
    """`key` and `baseline_key` name figures; `unit` says how to print them and which way is better
    (a rate is better higher, everything else lower). `target` is one of:
    ("ratio", k): at most k times the baseline; ("faster", k): at least k times better than the
    other revision; ("no_slower", k): the same, for a figure that is only to keep its speed;
    ("at_most", v): the figure at most v; ("zero", None): prints as 0.0 %;
    ("reference", None): set beside the others to read them by, with nothing to meet."""

    def __init__(self, case, key, unit, baseline=None, baseline_key=None, target=None, fallback=None,
                 ratio=True):
        self.case, self.key, self.unit = case, key, unit
        self.baseline, self.baseline_key = baseline, baseline_key
        self.target, self.fallback = target, fallback
        self.ratio = ratio  # False for a figure that is only set beside, not compared


NO_SLOWER = ("no_slower", 0.9)
REFERENCE = ("reference", None)


def _window_rows():
    table = []
    for driver in AUDIO_DRIVERS:
        prefix = f"window:{driver}"
        audio = f"SDL's {driver} audio driver"
        table += [
            Row(f"window idle, topic menu ({audio})", f"{prefix}:menu", "percent", "X server meanwhile",
                f"{prefix}:menu_x", ("zero", None), ratio=False),
            Row("  of it, SDL's audio thread", f"{prefix}:menu_audio", "percent", target=REFERENCE),
            Row(f"window idle, index pulsing ({audio})", f"{prefix}:index", "percent",
                "bare SDL window, same rows, 50 Hz", "window:strip", ("ratio", 1.5)),
            Row("  of it, SDL's audio thread", f"{prefix}:index_audio", "percent", target=REFERENCE),
            Row("  X server meanwhile", f"{prefix}:index_x", "percent", "X server, bare SDL window",
                "window:strip_x", REFERENCE),
            Row(f"window idle, viewer ({audio})", f"{prefix}:viewer", "percent", "X server meanwhile",
                f"{prefix}:viewer_x", ("zero", None), ratio=False),
            Row("  of it, SDL's audio thread", f"{prefix}:viewer_audio", "percent", target=REFERENCE),
        ]
    table.append(Row("window peak memory", "window:disk:peak", "bytes", "bare SDL window", "window:strip_peak",
                     ("at_most", 16 * MB)))
    return table


def rows():
    """The bench's own rows, in the table's order."""
    table = [Row("repaint, median of the ten title pictures", "repaint_all", "ns",
                 "16-byte-wide ByteRun1 decode + palette, median", "wide_all", ("ratio", 1.2))]
    for picture in TITLE_PICTURES:
        table.append(Row(f"repaint, picture {picture}.lbm", f"bench:RepaintPicture/{picture}", "ns",
                         "16-byte-wide decode + palette", f"bench:SixteenWideDecode/{picture}", ("ratio", 1.2),
                         fallback="bench:RepaintTitlePicture" if picture == 9 else None))
    table += [
        Row("  the median repaint beside a plain decoder", "repaint_all", "ns",
            "plain ByteRun1 decode + palette, median", "plain_all", REFERENCE),
        Row("  the median repaint beside a bare copy", "repaint_all", "ns", "64,000-byte copy + 769 palette writes",
            "bench:CopyAndPalette", REFERENCE),
        Row("index pass (23 rows), first volume, idle", "bench:IndexPass", "ns", target=("faster", 2)),
        Row("index pass, 1,000-entry volume, selection at the top", "bench:IndexPassAt/top", "ns",
            target=NO_SLOWER),
        Row("index pass, 1,000-entry volume, selection in the middle", "bench:IndexPassAt/middle", "ns",
            "the pass at the top", "bench:IndexPassAt/top", ("ratio", 1.2)),
        Row("index pass, 1,000-entry volume, selection at the end", "bench:IndexPassAt/end", "ns",
            "the pass at the top", "bench:IndexPassAt/top", ("ratio", 1.2)),
        Row("PgDn from the top to the end, 1,000 entries", "bench:PgDnWholeIndex/1000", "ns",
            "the same through 250 entries", "bench:PgDnWholeIndex/250", ("ratio", 4.4)),
        Row("viewer page", "bench:ViewerPage", "ns", target=("faster", 1.5)),
        Row("viewer End on the longest entry (200 lines)", "bench:ViewerEnd/longest", "ns", target=("faster", 1.5)),
        Row("viewer Home on the longest entry (200 lines)", "bench:ViewerHome/longest", "ns",
            target=("faster", 1.5)),
        Row("Init, largest volume", "bench:InitLargestVolume", "ns", "reading the same bytes",
            "bench:ReadLargestVolume", NO_SLOWER),
        Row("Init, 65,535 bytes in 2,000 lines", "bench:InitFullVolume", "ns", "reading the same bytes",
            "bench:ReadFullVolume", NO_SLOWER),
        Row("window frame conversion, 960 x 720", "bench:FrameConversion", "ns", "copy of 960 x 720 pixels",
            "bench:WindowPixelCopy", NO_SLOWER),
        Row("headless Esc, start to exit: CPU", "esc:cpu", "s", "empty C++ program", "empty:cpu", ("ratio", 2.5)),
        Row("headless Esc: peak memory", "esc:peak", "bytes", "empty C++ program", "empty:peak",
            ("at_most", 4 * MB)),
        Row("headless Esc: wall time", "esc:wall", "s", "empty C++ program", "empty:wall", REFERENCE),
        Row("headless, 1,000 keys over every screen: CPU", "keys:cpu", "s", target=("faster", 2)),
        Row("  the 1,000 keys beside their physical floor", "keys:cpu", "s",
            "a 64,000-byte copy + 769 palette writes a repaint, + an empty program", "keys:floor", REFERENCE),
    ]
    for target in FUZZ_TARGETS:
        table.append(Row(f"fuzzing {target}, one worker", f"fuzz:{target}", "rate", target=("no_slower", 0.8)))
    table += _window_rows()
    table += catalogue_rows.rows(Row)
    table += catalogue_rows.command_rows(Row)
    return table


def _median_of(figures, name):
    values = [figures.get(f"bench:{name}/{p}") for p in TITLE_PICTURES]
    if name == "RepaintPicture" and values[TITLE_PICTURES.index(9)] is None:
        values[TITLE_PICTURES.index(9)] = figures.get("bench:RepaintTitlePicture")
    return statistics.median(values) if all(isinstance(v, (int, float)) for v in values) else None


def derive(figures):
    """Adds the figures computed from others: the medians over the ten title pictures."""
    for key, name in (("repaint_all", "RepaintPicture"), ("plain_all", "PlainDecode"),
                      ("wide_all", "SixteenWideDecode")):
        value = _median_of(figures, name)
        if value is not None:
            figures[key] = value
    return figures


def _significant(value):
    return f"{value:.3g}" if value < 1000 else f"{value:,.0f}"


def format_figure(value, unit, spread=None):
    if value is None:
        return "—"
    if isinstance(value, Failed):
        return "failed"
    if isinstance(value, Skipped):
        return f"skipped ({value.reason})"
    if unit in ("ns", "s"):
        ns = value if unit == "ns" else value * 1e9
        for limit, scale, name in ((1e3, 1, "ns"), (1e6, 1e3, "µs"), (1e9, 1e6, "ms")):
            if ns < limit:
                return f"{_significant(ns / scale)} {name}"
        return f"{_significant(ns / 1e9)} s"
    if unit == "bytes":
        return f"{value / MB:.1f} MB"
    if unit == "percent":
        # Beside the spread of its runs, a median is shown to the same two places.
        if spread is not None:
            return f"{value:.2f} % ({spread[0]:.2f}–{spread[1]:.2f})"
        return f"{value:.1f} %"
    if unit == "rate":
        return f"{value:,.0f}/s"
    if unit == "KB":
        return f"{value:,.1f} KB"
    if unit == "x":
        return format_ratio(value)
    return str(value)


def format_ratio(value):
    return "—" if value is None else f"{value:.2f}×" if value < 10 else f"{value:.1f}×"


def _target_text(row, against):
    kind, value = row.target or (None, None)
    against = against or DEFAULT_AGAINST
    if kind == "ratio":
        return f"≤ {value:g}× baseline"
    if kind == "faster":
        return f"≥ {value:g}× faster than {against}"
    if kind == "no_slower":
        return f"no slower than {against} (≥ {value:g}×)"
    if kind == "at_most":
        return f"≤ {format_figure(value, row.unit)}"
    if kind == "zero":
        return "0.0 %"
    if kind == "reference":
        return "for reference"
    return ""


def _number(value):
    return value if isinstance(value, (int, float)) else None


def _lookup(figures, row):
    if figures is None:
        return None
    value = figures.get(row.key)
    if value is None and row.fallback:
        value = figures.get(row.fallback)
    return value


def _gain(row, this, other):
    """How many times better this tree's figure is than the other's."""
    this, other = _number(this), _number(other)
    if this is None or other is None or this <= 0 or other <= 0:
        return None
    return this / other if row.unit == "rate" else other / this


def _mark(row, this, ratio, gain, against, failed):
    kind, value = row.target or (None, None)
    if failed:
        return "FAIL"
    if kind is None:
        return ""
    if kind == "reference":
        return "—"
    if kind in ("faster", "no_slower"):
        measured, met = gain, gain is not None and gain >= value
        if against is None:
            return "— (needs --against)"
    elif kind == "ratio":
        measured, met = ratio, ratio is not None and ratio <= value
    elif kind == "at_most":
        measured, met = this, this is not None and this <= value
    else:
        measured, met = this, this is not None and round(this, 1) == 0.0
    if measured is None:
        return "—"
    return "pass" if met else "miss"


def _missing(figures, key, reasons):
    """Why the figure `key` is not there: the reason given for its kind of row, or none measured it."""
    for prefix, reason in (reasons or {}).items():
        if key.startswith(prefix):
            return reason
    return "not measured"


def _row_failure(row, this, other, against, reasons):
    """Why `row` failed, or None: its figure or its baseline's in this tree was not taken (a Failed
    figure, or none at all, unless left out on purpose); against another revision, also a row
    judged against it whose figure there was not taken."""
    keys = [(this, row.key, row.fallback, "")]
    if row.baseline_key:
        keys.append((this, row.baseline_key, None, "its baseline: "))
    kind = (row.target or (None,))[0]
    if other is not None and kind in ("faster", "no_slower"):
        keys.append((other, row.key, row.fallback, f"in {against}: "))
    for figures, key, fallback, where in keys:
        value = figures.get(key)
        if value is None and fallback:
            value = figures.get(fallback)
        if isinstance(value, Skipped):
            return None
        if isinstance(value, Failed):
            return where + value.reason
        if value is None:
            return where + _missing(figures, key, reasons)
    return None


def failures(this, other=None, against=None, extra_rows=(), reasons=None):
    """(case, reason) for every row that failed (_row_failure). `reasons` maps a key's prefix to why
    its kind of row has no figures at all (its program could not be built or run)."""
    this = derive(dict(this))
    other = derive(dict(other)) if other is not None else None
    found = []
    for row in rows() + list(extra_rows):
        reason = _row_failure(row, this, other, against, reasons)
        if reason is not None:
            found.append((row.case, reason))
    return found


def build(this, other=None, against=None, extra_rows=(), reasons=None):
    """The table as lines of Markdown: `this` and `other` map figure keys to values (`other` is the
    revision `against`, or None); a key with "~" after it holds a figure's (lowest, highest).
    `extra_rows` come after the table's own rows."""
    this = derive(dict(this))
    other = derive(dict(other)) if other is not None else None
    head = ["case"] + ([against, "this tree", "better ×"] if against else ["this tree"])
    head += ["baseline", "baseline figure", "ratio", "target", "met"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for row in rows() + list(extra_rows):
        figure = _lookup(this, row)
        base = this.get(row.baseline_key) if row.baseline_key else None
        failed = _row_failure(row, this, other, against, reasons) is not None
        number, base_number = _number(figure), _number(base)
        ratio = number / base_number if row.ratio and number is not None and base_number else None
        cells = [row.case]
        gain = None
        if against:
            previous = _lookup(other, row)
            gain = _gain(row, figure, previous)
            cells += [format_figure(previous, row.unit, other.get(row.key + "~")),
                      format_figure(figure, row.unit, this.get(row.key + "~")), format_ratio(gain)]
        else:
            cells.append(format_figure(figure, row.unit, this.get(row.key + "~")))
        mark = "skipped" if isinstance(figure, Skipped) else _mark(row, number, ratio, gain, against, failed)
        cells += [row.baseline or "",
                  format_figure(base, row.unit, this.get(row.baseline_key + "~")) if row.baseline else "",
                  format_ratio(ratio) if row.baseline and row.ratio else "", _target_text(row, against), mark]
        lines.append("| " + " | ".join(cells) + " |")
    return lines

"""The one table ./bench prints: each figure beside its baseline from the same run and their
ratio, the target with a mark, and, against another revision, that revision's figure and how
many times better this tree does."""

import statistics

import catalogue_rows

MB = 1_000_000
TITLE_PICTURES = (1, 5, 9, 10, 13, 14, 16, 17, 18, 20)
FUZZ_TARGETS = ("picture", "volume", "clip")


class Row:
    """`key` and `baseline` name figures; `unit` says how to print them and which way is better
    (a rate is better higher, everything else lower). `target` is one of:
    ("ratio", k): at most k times the baseline; ("faster", k): at least k times better than the
    other revision; ("at_most", v): the figure at most v; ("zero", None): prints as 0.0 %."""

    def __init__(self, case, key, unit, baseline=None, baseline_key=None, target=None, fallback=None,
                 ratio=True):
        self.case, self.key, self.unit = case, key, unit
        self.baseline, self.baseline_key = baseline, baseline_key
        self.target, self.fallback = target, fallback
        self.ratio = ratio  # False for a figure that is only set beside, not compared


def rows():
    table = [Row("repaint, median of the ten title pictures", "repaint_all", "ns",
                 "64,000-byte copy + 768 palette writes", "bench:CopyAndPalette")]
    for picture in TITLE_PICTURES:
        table.append(Row(f"repaint, picture {picture}.lbm", f"bench:RepaintPicture/{picture}", "ns",
                         "plain ByteRun1 decode + palette", f"bench:PlainDecode/{picture}", ("ratio", 2),
                         fallback="bench:RepaintTitlePicture" if picture == 9 else None))
    table += [
        Row("index pass (23 rows)", "bench:IndexPass", "ns", target=("faster", 5)),
        Row("viewer page", "bench:ViewerPage", "ns", target=("faster", 5)),
        Row("Init, largest volume", "bench:InitLargestVolume", "ns", "reading the same bytes",
            "bench:ReadLargestVolume"),
        Row("Init, 65,535 bytes in 2,000 lines", "bench:InitFullVolume", "ns", "reading the same bytes",
            "bench:ReadFullVolume"),
        Row("window frame conversion, 960 x 720", "bench:FrameConversion", "ns", "copy of 960 x 720 pixels",
            "bench:WindowPixelCopy"),
        Row("headless Esc, start to exit: CPU", "esc:cpu", "s", "empty C++ program", "empty:cpu", ("ratio", 4)),
        Row("headless Esc: peak memory", "esc:peak", "bytes", "empty C++ program", "empty:peak",
            ("at_most", 6 * MB)),
        Row("headless Esc: wall time", "esc:wall", "s", "empty C++ program", "empty:wall"),
        Row("headless, 1,000 keys over every screen: CPU", "keys:cpu", "s", target=("faster", 4)),
    ]
    for target in FUZZ_TARGETS:
        table.append(Row(f"fuzzing {target}, one worker", f"fuzz:{target}", "rate", target=("faster", 10)))
    table += [
        Row("window idle, topic menu", "window:menu", "percent", "X server meanwhile", "window:menu_x", ("zero", None),
            ratio=False),
        Row("  of it, SDL's audio thread", "window:menu_audio", "percent"),
        Row("window idle, index pulsing", "window:index", "percent", "bare SDL window, same rows, 50 Hz",
            "window:strip", ("ratio", 1.5)),
        Row("  of it, SDL's audio thread", "window:index_audio", "percent"),
        Row("  X server meanwhile", "window:index_x", "percent", "X server, bare SDL window", "window:strip_x"),
        Row("window idle, viewer", "window:viewer", "percent", "X server meanwhile", "window:viewer_x",
            ("zero", None), ratio=False),
        Row("  of it, SDL's audio thread", "window:viewer_audio", "percent"),
        Row("window peak memory", "window:peak", "bytes", "bare SDL window", "window:strip_peak",
            ("at_most", 16 * MB)),
    ]
    table += catalogue_rows.rows(Row)
    return table


def derive(figures):
    """Adds the figures computed from others: the median repaint over the title pictures."""
    repaints = [figures[f"bench:RepaintPicture/{p}"] for p in TITLE_PICTURES if f"bench:RepaintPicture/{p}" in figures]
    if len(repaints) == len(TITLE_PICTURES):
        figures["repaint_all"] = statistics.median(repaints)
    return figures


def _significant(value):
    return f"{value:.3g}" if value < 1000 else f"{value:,.0f}"


def format_figure(value, unit):
    if value is None:
        return "—"
    if unit in ("ns", "s"):
        ns = value if unit == "ns" else value * 1e9
        for limit, scale, name in ((1e3, 1, "ns"), (1e6, 1e3, "µs"), (1e9, 1e6, "ms")):
            if ns < limit:
                return f"{_significant(ns / scale)} {name}"
        return f"{_significant(ns / 1e9)} s"
    if unit == "bytes":
        return f"{value / MB:.1f} MB"
    if unit == "percent":
        return f"{value:.1f} %"
    if unit == "rate":
        return f"{value:,.0f}/s"
    return str(value)


def format_ratio(value):
    return "—" if value is None else f"{value:.2f}×" if value < 10 else f"{value:.1f}×"


def _target_text(row, against):
    kind, value = row.target or (None, None)
    if kind == "ratio":
        return f"≤ {value:g}× baseline"
    if kind == "faster":
        return f"≥ {value:g}× faster than {against or 'ed5727b'}"
    if kind == "at_most":
        return f"≤ {format_figure(value, row.unit)}"
    if kind == "zero":
        return "0.0 %"
    return ""


def _lookup(figures, row):
    if figures is None:
        return None
    value = figures.get(row.key)
    if value is None and row.fallback:
        value = figures.get(row.fallback)
    return value


def _gain(row, this, other):
    """How many times better this tree's figure is than the other's."""
    if this is None or other is None or this <= 0 or other <= 0:
        return None
    return this / other if row.unit == "rate" else other / this


def _mark(row, this, ratio, gain, against):
    kind, value = row.target or (None, None)
    if kind is None:
        return ""
    if kind == "faster":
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


def build(this, other=None, against=None):
    """The table as lines of Markdown: `this` and `other` map figure keys to values (`other` is the
    revision `against`, or None)."""
    this = derive(dict(this))
    other = derive(dict(other)) if other is not None else None
    head = ["case"] + ([against, "this tree", "better ×"] if against else ["this tree"])
    head += ["baseline", "baseline figure", "ratio", "target", "met"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for row in rows():
        figure = _lookup(this, row)
        base = this.get(row.baseline_key) if row.baseline_key else None
        ratio = figure / base if row.ratio and figure is not None and base else None
        cells = [row.case]
        gain = None
        if against:
            previous = _lookup(other, row)
            gain = _gain(row, figure, previous)
            cells += [format_figure(previous, row.unit), format_figure(figure, row.unit), format_ratio(gain)]
        else:
            cells.append(format_figure(figure, row.unit))
        cells += [row.baseline or "", format_figure(base, row.unit) if row.baseline else "",
                  format_ratio(ratio) if row.baseline and row.ratio else "", _target_text(row, against),
                  _mark(row, figure, ratio, gain, against)]
        lines.append("| " + " | ".join(cells) + " |")
    return lines

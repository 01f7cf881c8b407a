"""The table's rows for the catalogue of the volumes: reading it, the search index, queries over
the whole data pack (each must answer in under 5 ms) and finding an address with its key path."""

MS = 1_000_000  # nanoseconds


def rows(Row):
    return [
        Row("catalogue of the eight volumes, read", "bench:CatalogueRead", "ns"),
        Row("search index, built from it", "bench:SearchIndexBuild", "ns"),
        Row("search \"the\", every volume", "bench:SearchQuery/the", "ns", target=("at_most", 5 * MS)),
        Row("search \"ceres hollow\", every volume", "bench:SearchQuery/ceres_hollow", "ns",
            target=("at_most", 5 * MS)),
        Row("search \"s\" as typed (prefix), every volume", "bench:SearchQuery/typed_s", "ns",
            target=("at_most", 5 * MS)),
        Row("address to key path, last entry of hist", "bench:OpenAddress", "ns"),
        Row("window's search panel: a key to the hits drawn again", "bench:PanelKeyToRedrawnHits", "ns",
            target=("at_most", 16 * MS)),
    ]


def command_rows(Row):
    """The catalogue's commands as whole processes, beside the headless Esc of the same build."""
    esc = "headless Esc"
    table = []
    for pack, what in (("shipped", "the shipped pack"), ("generated", "8 volumes x 1,000 entries")):
        table += [
            Row(f"--print of one address, {what}: CPU", f"cmd:print:{pack}", "s", esc, "cmd:esc", ("ratio", 1.2)),
            Row(f"--open of one address (then Esc), {what}: CPU", f"cmd:open:{pack}", "s", esc, "cmd:esc",
                ("ratio", 1.2)),
            Row(f"--find, {what}: CPU", f"cmd:find:{pack}", "s", esc, "cmd:esc", ("ratio", 2)),
        ]
    table += [
        Row("  --find's search over 4x the bytes (8 x 1,000 beside 8 x 250 entries)", "cmd:find:bytes_growth", "x",
            target=("at_most", 4.4)),
        Row("  --find's search for 4 words beside 1 (8 x 1,000 entries)", "cmd:find:words_growth", "x",
            target=("at_most", 4.4)),
    ]
    return table

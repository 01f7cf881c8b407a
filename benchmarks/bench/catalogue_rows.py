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

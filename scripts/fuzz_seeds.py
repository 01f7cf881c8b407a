#!/usr/bin/env python3
"""Makes seeds for the volume fuzz target from the data pack's volumes: each volume with a short
walk of keys in front (the first byte is the number of keys, each key byte picks a key)."""
import pathlib
import sys

# Down Down Enter Down PgDn Right Left End Esc PgDn Home Up Esc (indices into the target's key table)
WALKS = [bytes([1, 1, 8, 1, 3, 7, 6, 5, 9, 3, 4, 0, 9]), bytes([5, 8, 6, 6, 9, 2, 8, 7, 7, 9, 9])]


def main() -> None:
    pack, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    volumes = sorted(pack.glob("DATA/*.TXT")) + sorted(pack.glob("README.TXT"))
    for volume in volumes:
        for n, walk in enumerate(WALKS):
            (out / f"{volume.stem}-{n}").write_bytes(bytes([len(walk)]) + walk + volume.read_bytes())


if __name__ == "__main__":
    main()

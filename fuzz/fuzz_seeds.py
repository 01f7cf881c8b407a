#!/usr/bin/env python3
"""Makes the seeds of every fuzz target, a folder each under OUT: the data pack's own files, and
inputs at and one past each limit of each format (a picture file of 65,279 and 65,280 bytes, a
volume of 65,535 and 65,536 bytes and one of 2,000 and 2,001 line feeds, a clip of 32,767 and
32,768 samples, ...), made here rather than kept in the tree since most of them are large.

    fuzz/fuzz_seeds.py [--no-limits] PACK OUT

--no-limits makes only the seeds from the data pack (what the benchmark measures over)."""
import argparse
import pathlib
import random
import struct

# Down Down Enter Down PgDn Right Left End Esc PgDn Home Up Esc (indices into the volume target's key table)
WALKS = [bytes([1, 1, 8, 1, 3, 7, 6, 5, 9, 3, 4, 0, 9]), bytes([5, 8, 6, 6, 9, 2, 8, 7, 7, 9, 9])]

LARGEST_PICTURE = 65_279
LARGEST_VOLUME = 65_535
MOST_LINE_FEEDS = 2_000
LARGEST_CLIP = 32_767
CLIP_HEADER = 44
SCREEN_PIXELS = 320 * 200


def walked(walk, volume):
    return bytes([len(walk)]) + walk + volume


def volume_seeds(pack, limits):
    seeds = {}
    volumes = sorted(pack.glob("DATA/*.TXT")) + sorted(pack.glob("README.TXT"))
    for volume in volumes:
        for n, walk in enumerate(WALKS):
            seeds[f"{volume.stem}-{n}"] = walked(walk, volume.read_bytes())
    if limits:
        for size in (LARGEST_VOLUME, LARGEST_VOLUME + 1):
            seeds[f"bytes-{size}"] = walked(WALKS[0], volume_of_size(size))
        for feeds in (MOST_LINE_FEEDS, MOST_LINE_FEEDS + 1):
            seeds[f"line-feeds-{feeds}"] = walked(WALKS[0], volume_of_line_feeds(feeds))
    return seeds


def volume_of_size(size):
    """Entries of text up to exactly `size` bytes, the last line the closing entry."""
    closing = b"@The end\r\n"
    text = b"A line of text about the fleet, the gate and the long way home.\r\n"
    body = bytearray()
    entry = 0
    while len(body) + len(closing) + 200 < size:
        entry += 1
        body += b"@Entry %d\r\n" % entry
        for _ in range(8):
            if len(body) + len(closing) + len(text) + 30 >= size:
                break
            body += text
    filler = size - len(body) - len(closing) - 2
    body += b"x" * filler + b"\r\n" + closing
    assert len(body) == size
    return bytes(body)


def volume_of_line_feeds(feeds):
    lines = [b"@First", b"@Second"] + [b"text %d" % n for n in range(feeds - 3)] + [b"@Closing"]
    volume = b"".join(line + b"\r\n" for line in lines)
    assert volume.count(b"\n") == feeds
    return volume


def picture_of_size(template, size):
    """A picture file of exactly `size` bytes: the template's form header, bitmap header and colour
    map, then a body of literal runs of noise that fills the screen (bytes past `size` - 1 are a
    trailing byte after the form)."""
    chunks = {}
    at = 12
    while at + 8 <= len(template):
        name, length = template[at:at + 4], struct.unpack(">I", template[at + 4:at + 8])[0]
        chunks[name] = template[at + 8:at + 8 + length]
        at += 8 + length + (length & 1)
    head = b"BMHD" + struct.pack(">I", 20) + chunks[b"BMHD"] + b"CMAP" + struct.pack(">I", 768) + chunks[b"CMAP"]
    body_bytes = min(size, LARGEST_PICTURE) - 12 - len(head) - 8
    noise = random.Random(size)
    body = bytearray()
    pixels = 0
    while body_bytes - len(body) > 129 + 4:
        body += bytes([127]) + bytes(noise.randrange(256) for _ in range(128))
        pixels += 128
    left = body_bytes - len(body)  # a literal run of left - 3 bytes and a repeat run fill it
    literal = left - 3
    repeat = SCREEN_PIXELS - pixels - literal
    assert 1 <= literal <= 128 and 2 <= repeat <= 128, (literal, repeat)
    body += bytes([literal - 1]) + bytes(noise.randrange(256) for _ in range(literal))
    body += bytes([(257 - repeat) & 0xFF, 1])
    form = b"PBM " + head + b"BODY" + struct.pack(">I", len(body)) + body
    picture = b"FORM" + struct.pack(">I", len(form)) + form
    picture += b"\0" * (size - len(picture))
    assert len(picture) == size
    return picture


def picture_seeds(pack, limits):
    pictures = sorted(pack.glob("lbm/*.lbm")) + sorted(pack.glob("lbm/*.LBM"))
    seeds = {p.name: p.read_bytes() for p in pictures}
    template = pack / "lbm" / "9.lbm"
    if limits and template.exists():
        for size in (LARGEST_PICTURE, LARGEST_PICTURE + 1):
            seeds[f"bytes-{size}"] = picture_of_size(template.read_bytes(), size)
    return seeds


def clip_seeds(pack, limits):
    clips = sorted(pack.glob("WAVS/*.WAV"))
    seeds = {p.name: p.read_bytes() for p in clips}
    if limits and clips:
        header = clips[0].read_bytes()[:CLIP_HEADER]
        for samples in (0, 1, LARGEST_CLIP, LARGEST_CLIP + 1):
            tone = bytes(128 + int(60 * ((n // 20) % 2 * 2 - 1)) for n in range(samples))
            seeds[f"samples-{samples}"] = header + tone
    return seeds


KEY_SCRIPTS = [
    "Down Down Enter shot:menu.png wait:20 shot:b text:screen.txt Esc Esc",
    "Enter Esc Up Down Left Right Home End PgUp PgDn Space Tab Backspace ShiftTab Insert Delete",
    "F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 a Z 9 ~ char:1 char:255 scan:0 scan:255 break",
    "wait:0 wait:86400000 wait:86400001",
    "char:0 char:256 scan:256 shot: wait:-1 wait:1e3",
    "Down\tDown\nEnter\r\nEsc   \v\f Esc",
]

COMMAND_LINES = [
    ["--headless", "--keys", "Down Esc", "/P", "3"],
    ["--headless", "--clock", "23:59:59", "--heap=300000", "--scale", "16", "/NOSOUND"],
    ["--clock", "24:00:00", "--heap", "99999999999", "--scale=0"],
    ["--keys-file", "/dev/zero"],
    ["--keys-file", "/"],
    ["--keys-file=/no/such/file"],
    ["--data", "/", "--data=/dev/null"],
    ["--help", "--fullscreen", "--headless=1"],
    ["--sound-log", "s.log", "--debug-log=d.log", "--port-log", "p.log", "-P", "--", "---"],
    ["--keys", "a", "--keys", "b"],
]


def picture_import_input(width, height, flags, colours, dithering, pixels, canvas=(24, 24), budget=8, rounds=2,
                         shrinks=1):
    """`budget`: the file's limit beside the canvas, in eighths of a byte a pixel (0 to 15)."""
    flags |= (4 if rounds == 2 else 0) | (8 if shrinks == 1 else 0) | budget << 4
    return struct.pack(">HHBBBBB", width - 1, height - 1, flags, colours - 2, dithering, canvas[0] - 1,
                       canvas[1] - 1) + pixels


def picture_import_seeds():
    gradient = bytes((x * 7 + y * 3) & 0xFF for y in range(40) for x in range(120))
    noise = random.Random(5).randbytes(3 * 16 * 16)
    return {
        "screen-shaped": picture_import_input(16, 10, 0, 64, 0, gradient),
        "cropped-dithered": picture_import_input(16, 16, 1, 64, 255, gradient),
        "noise-that-must-shrink": picture_import_input(16, 16, 0, 64, 255, noise, budget=5),
        "too-large-at-the-fewest-colours": picture_import_input(16, 16, 0, 16, 0, noise, budget=0),
        "one-pixel": picture_import_input(1, 1, 0, 2, 0, b"\xff\x80\x00"),
        "one-colour": picture_import_input(16, 10, 2, 16, 128, b"\x10\x20\x30"),
        "one-pixel-canvas": picture_import_input(16, 16, 0, 64, 0, gradient, canvas=(1, 1)),
        "wide-strip-at-the-bound": picture_import_input(256, 1, 0, 64, 0, gradient),
        "tall-strip-at-the-bound": picture_import_input(1, 256, 1, 64, 64, gradient),
        "one-past-the-bound": picture_import_input(257, 1, 0, 64, 0, gradient),
    }


COMMON_RATES = [8_000, 11_025, 11_111, 16_000, 22_050, 32_000, 44_100, 48_000, 96_000, 43, 44, 2_844_416,
                2_844_417, 1]


def clip_making_input(channels, flags, rate_index, samples, extra_frames=0):
    head = bytes([channels - 1, flags | 4, rate_index, 0, 0]) + (extra_frames // 16).to_bytes(3, "big")
    return head + b"".join(struct.pack("<h", s) for s in samples)


def clip_making_seeds():
    card = COMMON_RATES.index(11_111)
    tone = [int(12000 * ((n // 25) % 2 * 2 - 1)) for n in range(LARGEST_CLIP + 1)]
    floats = struct.pack("<4f", float("nan"), float("inf"), -float("inf"), 1e30)
    return {
        "card-rate-32766-samples": clip_making_input(1, 0, card, tone[:LARGEST_CLIP - 1]),
        "card-rate-32767-samples": clip_making_input(1, 0, card, tone[:LARGEST_CLIP]),
        "card-rate-32768-samples-cut": clip_making_input(1, 2, card, tone[:LARGEST_CLIP + 1]),
        "stereo-44100-normalised": clip_making_input(2, 1, COMMON_RATES.index(44_100), tone[:8000]),
        "longer-than-given-cut": clip_making_input(1, 2, COMMON_RATES.index(22_050), tone[:2000], 100_000),
        "rate-43": clip_making_input(1, 0, COMMON_RATES.index(43), tone[:200]),
        "rate-44": clip_making_input(1, 0, COMMON_RATES.index(44), tone[:200]),
        "six-channels": clip_making_input(6, 0, COMMON_RATES.index(48_000), tone[:6000]),
        "floats-not-numbers": bytes([0, 8 | 4 | 1, card, 0, 0, 0, 0, 0]) + floats * 50,
    }


ADDRESSES = ["vx4lorva", "vx4lorva/Name", "vx4lorva/Name~2", "vx1lorva/Caf%C3%A9%20noir~65535", "vx1lorva/a~65536",
             "vx1lorva/a~02", "/x", "v/", "v/%4", "v/%zz", "v/~2", "%2F%2f/%7E~3"]


def address_seeds(pack, limits):
    seeds = {f"address-{n}": b"\0" + a.encode() for n, a in enumerate(ADDRESSES)}
    for volume in sorted(pack.glob("DATA/*.TXT")) + sorted(pack.glob("README.TXT")):
        seeds[f"volume-{volume.stem}"] = b"\1" + volume.read_bytes()
    if limits:
        for size in (LARGEST_VOLUME, LARGEST_VOLUME + 1):
            seeds[f"volume-bytes-{size}"] = b"\1" + volume_of_size(size)
        for feeds in (MOST_LINE_FEEDS, MOST_LINE_FEEDS + 1):
            seeds[f"volume-line-feeds-{feeds}"] = b"\1" + volume_of_line_feeds(feeds)
    return seeds


QUERIES = [b"fleet", b"the fleet gate", b"Caf\xc3\xa9 STRASSE", b"stra\xc3\x9fe", b"a", b"", b"\xff\xfe bad utf8",
           b"line text entry", b"9 2101"]


def search_seeds(pack, limits):
    volumes = sorted(pack.glob("DATA/*.TXT")) + sorted(pack.glob("README.TXT"))
    seeds = {}
    for n, query in enumerate(QUERIES):
        volume = volumes[n % len(volumes)].read_bytes() if volumes else b""
        seeds[f"query-{n}"] = bytes([n & 1, len(query)]) + query + volume
    if limits:
        seeds["volume-bytes-65535"] = bytes([0, 4]) + b"text" + volume_of_size(LARGEST_VOLUME)
        seeds["volume-bytes-65536"] = bytes([1, 3]) + b"lin" + volume_of_size(LARGEST_VOLUME + 1)
        seeds["volume-line-feeds-2000"] = bytes([0, 4]) + b"text" + volume_of_line_feeds(MOST_LINE_FEEDS)
        seeds["query-255"] = bytes([0, 255]) + b"word " * 51 + volume_of_size(2000)
    return seeds


def links_seeds(pack):
    """The volumes' own cross-references (their first 4 KB, as the target reads them) and the forms by hand."""
    seeds = {f"volume-{v.stem}": v.read_bytes()[:4096] for v in sorted(pack.glob("DATA/*.TXT"))}
    seeds["forms"] = (b"@Lightspeech\r\nSee Ninefold Patience; The Lantern debate.\r\n@Ninefold Patience\r\n"
                      b"see also: Lightspeech, and The Lantern\r\ndebate\r\n@The Lantern debate\r\nSee the History volume."
                      b"\r\n@Noor Hadley: see First Contact\r\n\r\n@Twice\r\n@Twice\r\nSee Twice.\r\n@End\r\n")
    return seeds


def words_seeds(pack):
    """Typed words against the volumes' words, near and far."""
    known = b"\n".join(sorted({w.lower() for v in sorted(pack.glob("DATA/*.TXT"))
                                for w in v.read_bytes().split() if w.isalpha()}))[:4000]
    return {f"typed-{n}": t + b"\0" + known for n, t in enumerate(
        [b"hadly", b"hammerfal", b"marche", b"ships", b"running", b"", b"\xc3\xa9t\xc3\xa9", b"a" * 300])}


def state_file_seeds():
    """State files as the window writes them, one at each limit and one just past it."""
    header = b"# vxlorva state\nvxlorva-state 1\n"
    seeds = {
        "written": header + b"last vx4lorva/The%20Lance%20drive\nkeep vx1lorva/Lightspeech\nread vx2lorva\n",
        "crlf": header.replace(b"\n", b"\r\n") + b"keep vx1lorva/A~2\r\n",
        "newer": b"vxlorva-state 2\nanything\n",
        "no-header": b"keep vx1lorva\n",
        "longest-line": header + b"keep vx1lorva/" + b"a" * (4096 - len(b"keep vx1lorva/")) + b"\n",
        "line-too-long": header + b"keep vx1lorva/" + b"a" * 4096 + b"\n",
        "many-kept": header + b"".join(b"keep vx1lorva/E%d\n" % n for n in range(1001)),
    }
    return seeds


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--no-limits", action="store_true")
    parser.add_argument("pack", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    options = parser.parse_args()
    limits = not options.no_limits
    targets = {
        "picture": picture_seeds(options.pack, limits),
        "volume": volume_seeds(options.pack, limits),
        "clip": clip_seeds(options.pack, limits),
        "key_script": {f"script-{n}": s.encode() for n, s in enumerate(KEY_SCRIPTS)},
        "host_options": {f"line-{n}": b"\0".join(a.encode() for a in args) for n, args in enumerate(COMMAND_LINES)},
        "picture_import": picture_import_seeds(),
        "clip_making": clip_making_seeds(),
        "address": address_seeds(options.pack, limits),
        "search": search_seeds(options.pack, limits),
        "page_search": {f"typed-{n}": q for n, q in enumerate(QUERIES + [b'"\\\n\t\x01', b"fle", b"the f"])},
        "state_file": state_file_seeds(),
        "links": links_seeds(options.pack),
        "words": words_seeds(options.pack),
    }
    for target, seeds in targets.items():
        folder = options.out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in seeds.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Builds a seeded folder tree for the folder-search benchmark: at least
20 000 files and 1 GiB in folders three levels deep; text in Windows-1251,
CP866, KOI8-R, ISO 8859-5, UTF-16LE, UTF-8 and ASCII; RTF documents; binary
and zero-byte files. The word "Zanzibar" (in mixed case) is planted in about
one file in a hundred.

usage: make_search_tree.py ROOT [--files 20000] [--mib 1060] [--seed 1213]
A finished tree is marked (ROOT.built-...) and not built again.
"""
import argparse, os, random, sys

SYLLABLES = ("ка ко ку ма ми мо на не ни но ра ре ро ру та те то ст пр вл гр "
             "др жи ши ча ща ль ть ый ой ая ое ие ёж щё").split()
LATIN = "lorem ipsum dolor sit amet data file report index page value table".split()
NEEDLES = ["Zanzibar", "zanzibar", "ZANZIBAR", "ZanZibar"]
KINDS = [  # kind, share
    ("cp1251", 30), ("cp866", 10), ("koi8_r", 10), ("iso8859_5", 5), ("utf_16_le", 8),
    ("utf_8", 5), ("ascii", 20), ("rtf", 5), ("binary", 5), ("empty", 2),
]


def russian_text(rng, nbytes):
    out, size = [], 0
    while size < nbytes:
        if rng.random() < 0.08:
            w = rng.choice(LATIN)
        else:
            w = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4)))
        if rng.random() < 0.1:
            w = w.capitalize()
        if rng.random() < 0.07:
            w += ".\r\n"
        out.append(w)
        size += len(w) + 1
    return " ".join(out)


def latin_text(rng, nbytes):
    out, size = [], 0
    while size < nbytes:
        w = rng.choice(LATIN)
        out.append(w)
        size += len(w) + 1
    return " ".join(out)


def rtf_of(text):
    body = []
    for ch in text:
        b = ch.encode("cp1251", errors="replace")[0]
        if b >= 0x80:
            body.append("\\'%02x" % b)
        elif ch == "\n":
            body.append("\\par\n")
        elif ch in "\\{}":
            body.append("\\" + ch)
        elif ch != "\r":
            body.append(ch)
    return ("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + "".join(body) + "\\par}").encode("ascii")


class Pools:
    """Big blocks of text per kind; files are slices of them (fast to make)."""

    def __init__(self, rng):
        self.rng = rng
        self.text = {}
        ru = russian_text(rng, 4 << 20)
        la = latin_text(rng, 4 << 20)
        for kind in ("cp1251", "cp866", "koi8_r", "iso8859_5", "utf_16_le", "utf_8"):
            self.text[kind] = ru.encode(kind, errors="replace")
        self.text["ascii"] = la.encode("ascii")
        self.text["rtf"] = rtf_of(russian_text(rng, 1 << 20))
        self.text["binary"] = bytes(rng.getrandbits(8) for _ in range(1 << 20))

    def slice(self, kind, size):
        block = self.text[kind]
        if kind == "rtf":
            head = block[:80]
            size = max(size, 200)
            start = self.rng.randrange(80, len(block) - 1)
            body = (block[start:] + block[80:]) if start else block
            return head + body[: size - 80 - 5] + b"\\par}"
        if size >= len(block):
            reps = size // len(block) + 1
            return (block * reps)[:size]
        start = self.rng.randrange(0, len(block) - size)
        if kind == "utf_16_le":
            start &= ~1
        return block[start:start + size]


def plant(rng, kind, data):
    word = rng.choice(NEEDLES)
    if kind == "utf_16_le":
        enc = word.encode("utf_16_le")
    elif kind == "rtf":
        enc = (" " + word + " ").encode("ascii")
    else:
        enc = word.encode("ascii")
    if kind == "rtf":
        at = len(data) - 5
    else:
        at = rng.randrange(0, max(1, len(data) - len(enc)))
        if kind == "utf_16_le":
            at &= ~1
    return data[:at] + enc + data[at + len(enc):] if kind != "rtf" else data[:at] + enc + data[at:]


def sizes_for(rng, files, total):
    # Mostly small files, some medium, a few large; scaled to the total.
    raw = []
    for i in range(files):
        r = rng.random()
        if r < 0.95:
            raw.append(rng.lognormvariate(9.6, 0.9))       # ~15-40 KB
        elif r < 0.997:
            raw.append(rng.uniform(100e3, 800e3))
        else:
            raw.append(rng.uniform(2e6, 8e6))
    scale = total / sum(raw)
    return [max(1, int(x * scale)) for x in raw]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--files", type=int, default=20000)
    ap.add_argument("--mib", type=int, default=1060)  # 2 % of the files are empty
    ap.add_argument("--seed", type=int, default=1213)
    a = ap.parse_args()
    marker = a.root.rstrip("/") + ".built-%d-%d-%d" % (a.files, a.mib, a.seed)
    if os.path.exists(marker):
        return
    if os.path.isdir(a.root) and os.listdir(a.root):
        sys.exit("%s exists and is not a finished tree; remove it first" % a.root)
    rng = random.Random(a.seed)
    pools = Pools(rng)
    kinds = [k for k, share in KINDS for _ in range(share)]
    sizes = sizes_for(rng, a.files, a.mib << 20)
    planted = 0
    for i, size in enumerate(sizes):
        kind = rng.choice(kinds)
        folder = os.path.join(a.root, "d%02d" % (i % 20), "e%02d" % (i // 20 % 10), "f%d" % (i // 200 % 5))
        os.makedirs(folder, exist_ok=True)
        ext = {"rtf": ".rtf", "binary": ".bin", "empty": ".txt"}.get(kind, ".txt")
        path = os.path.join(folder, "file%05d-%s%s" % (i, kind, ext))
        if kind == "empty":
            data = b""
        else:
            data = pools.slice(kind, size)
            if kind != "binary" and rng.random() < 0.01:
                data = plant(rng, kind, data)
                planted += 1
        with open(path, "wb") as f:
            f.write(data)
    open(marker, "w").close()
    print("built %s: %d files, %d planted" % (a.root, a.files, planted), file=sys.stderr)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Per-file cost of the folder search: `lorvex-cli search` against ripgrep on
a seeded tree of many small files (about 125 KB each, Russian-like text in
Windows-1251, CP866, KOI8-R, ISO 8859-5 and UTF-16LE, and ASCII). Each
comparison alternates the tools RUNS times and keeps the best wall time.

  1. a rare ASCII word, one code page:  --cp win  against  rg -j1 -l -F -i
  2. a rare Cyrillic word, one code page:  --cp win  against one
     rg -j1 -l -F -i -E windows-1251 pass
  3. the same word in all five code pages at once against that same one pass

usage: many_files.py LORVEX_CLI [--files 2000] [--kb 125] [--runs 3] [--dir D]
"""
import argparse, os, random, subprocess, time

KINDS = ["cp1251", "cp866", "koi8_r", "iso8859_5", "utf_16_le", "ascii"]
SYLLABLES = "ка ко ку ма ми мо на не ни но ра ре ро ру та те то ст пр вл гр др жи ши ча ща ль ть ый ой ая ое ие ёж щё".split()
LATIN = "lorem ipsum dolor sit amet data file report index page".split()
ASCII_WORD, CYRILLIC_WORD = "Zanzibar", "Сыктывкар"


def text_block(rng, nbytes):
    out, size = [], 0
    while size < nbytes:
        w = rng.choice(LATIN) if rng.random() < 0.08 else "".join(
            rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4)))
        out.append(w)
        size += len(w) + 1
    return " ".join(out)


def make_tree(root, files, kb, seed=1213):
    marker = root.rstrip("/") + ".built-%d-%d-%d" % (files, kb, seed)
    if os.path.exists(marker):
        return
    rng = random.Random(seed)
    ru = text_block(rng, 4 << 20)
    la = " ".join(rng.choice(LATIN) for _ in range(700000))
    pools = {k: (la.encode("ascii") if k == "ascii" else ru.encode(k, errors="replace")) for k in KINDS}
    for i in range(files):
        kind = KINDS[i % len(KINDS)]
        size = int(kb * 1024 * rng.uniform(0.8, 1.2))
        block = pools[kind]
        start = rng.randrange(0, len(block) - size) & ~1
        data = block[start:start + size]
        # One file in two hundred holds each word.
        if i % 200 == 17:
            data += (" " + ASCII_WORD + " ").encode("utf_16_le" if kind == "utf_16_le" else "ascii")
        if i % 200 == 91:
            data += (" " + CYRILLIC_WORD + " ").encode(kind if kind != "ascii" else "cp1251")
        folder = os.path.join(root, "d%02d" % (i % 40))
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "f%05d-%s.txt" % (i, kind)), "wb") as f:
            f.write(data)
    open(marker, "w").close()


def timed(cmd):
    t0 = time.perf_counter()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t0, p.stdout.splitlines()


def compare(title, ours, theirs, runs):
    best_o = best_t = None
    for _ in range(runs):
        t, out_o = timed(ours)
        best_o = t if best_o is None else min(best_o, t)
        t, out_t = timed(theirs)
        best_t = t if best_t is None else min(best_t, t)
    hits_o = sum(1 for l in out_o if b"\t" in l)
    print("%s\n  lorvex %.3f s (%d files)   %s %.3f s (%d files)   ratio lorvex/rg = %.2f" %
          (title, best_o, hits_o, theirs[0], best_t, len(out_t), best_o / best_t))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--files", type=int, default=2000)
    ap.add_argument("--kb", type=int, default=125)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--dir", default="/tmp/lorvex-many-files")
    a = ap.parse_args()
    make_tree(a.dir, a.files, a.kb)
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(a.dir) for f in fs)
    print("tree: %s: %d files, %.0f MB; load %s" % (a.dir, a.files, total / 1e6, open("/proc/loadavg").read().split()[:3]))
    env_c = dict(os.environ, LC_ALL="C")
    os.environ.update(env_c)
    for _ in range(1):  # warm the page cache
        timed(["rg", "-j1", "-l", "-F", "-i", "warm-up-word", a.dir])
    rg = ["rg", "-j1", "-l", "-F", "-i", "--no-ignore", "--hidden"]
    compare("1. rare ASCII word, one code page", [a.cli, "search", "--query", ASCII_WORD, "--cp", "win", "--subdirs", a.dir],
            rg + [ASCII_WORD, a.dir], a.runs)
    compare("2. rare Cyrillic word, one code page", [a.cli, "search", "--query", CYRILLIC_WORD, "--cp", "win", "--subdirs", a.dir],
            rg + ["-E", "windows-1251", CYRILLIC_WORD, a.dir], a.runs)
    compare("3. rare Cyrillic word, all five code pages", [a.cli, "search", "--query", CYRILLIC_WORD, "--cp",
            "win,oem,koi,iso,uni", "--subdirs", a.dir], rg + ["-E", "windows-1251", CYRILLIC_WORD, a.dir], a.runs)
    print("load after: %s" % open("/proc/loadavg").read().split()[:3])


if __name__ == "__main__":
    main()

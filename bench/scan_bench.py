#!/usr/bin/env python3
"""Times `lorvex-cli scan` against ripgrep and grep on a seeded corpus of
Russian-like text in five code pages plus ASCII, in files-with-matches mode.

usage: scan_bench.py LORVEX_CLI [--mb 210] [--runs 3]
"""
import argparse, os, random, resource, subprocess, sys, time

ENCODINGS = [("cp1251", "windows-1251"), ("cp866", "ibm866"), ("koi8_r", "koi8-r"),
             ("iso8859_5", "iso-8859-5"), ("utf_16_le", "utf-16le")]
SYLLABLES = "ка ко ку ма ми мо на не ни но ра ре ро ру та те то ст пр вл гр др жи ши ча ща ль ть ый ой ая ое ие ёж щё".split()
LATIN = "lorem ipsum dolor sit amet data file report index page".split()


def words(rng, n):
    out = []
    for i in range(n):
        if rng.random() < 0.08:
            w = rng.choice(LATIN)
        else:
            w = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 4)))
        if rng.random() < 0.1:
            w = w.capitalize()
        out.append(w)
        if rng.random() < 0.07:
            out.append(".\r\n")
    return " ".join(out)


def make_corpus(root, total_mb, seed=1213):
    marker = os.path.join(root, ".done-%d" % total_mb)
    if os.path.exists(marker):
        return sorted(os.path.join(root, f) for f in os.listdir(root) if f.endswith(".txt"))
    os.makedirs(root, exist_ok=True)
    for f in os.listdir(root):
        os.remove(os.path.join(root, f))
    rng = random.Random(seed)
    kinds = ENCODINGS + [("ascii", None)]
    per_file = total_mb * 1024 * 1024 // (len(kinds) * 10)
    files = []
    for kind, _ in kinds:
        for i in range(10):
            if kind == "ascii":
                text = " ".join(rng.choice(LATIN) for _ in range(per_file // 6))
            else:
                text = words(rng, per_file // 7)
            # A few files hold the searched words near their end.
            if i == 7:
                text += " Zanzibar Express "
            if i == 3:
                text += " Сыктывкар "
            data = text.encode(kind if kind != "ascii" else "ascii", errors="replace")
            path = os.path.join(root, "%s-%02d.txt" % (kind, i))
            with open(path, "wb") as f:
                f.write(data)
            files.append(path)
    open(marker, "w").close()
    return sorted(files)


def run(cmd):
    """Best wall time of the command, its output lines (sorted) and peak RSS."""
    t0 = time.perf_counter()
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    t = time.perf_counter() - t0
    lines = sorted(l.split(b"\t")[0] for l in p.stdout.splitlines())
    return t, lines


def best(cmd, runs):
    times, out = [], None
    for _ in range(runs):
        t, out = run(cmd)
        times.append(t)
    return min(times), out


def peak_rss_kb(cmd):
    p = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return int(p.stderr.decode().strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("cli")
    ap.add_argument("--mb", type=int, default=210)
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "out", "scan-corpus"))
    a = ap.parse_args()
    files = make_corpus(a.dir, a.mb)
    size = sum(os.path.getsize(f) for f in files)
    print("corpus: %d files, %.1f MB" % (len(files), size / 1e6))
    for f in files:  # warm the page cache
        with open(f, "rb") as fh:
            while fh.read(1 << 20):
                pass

    print("\n1. ASCII query, case-insensitive, one code page, -l")
    q = "zanzibar express"
    ours, o_out = best([a.cli, "scan", "--query", q, "--cp", "win"] + files, a.runs)
    rg, r_out = best(["rg", "-j1", "-l", "-F", "-i", q] + files, a.runs)
    gr, g_out = best(["grep", "-l", "-F", "-i", q] + files, a.runs)
    print("  lorvex-cli scan  %.3f s  (%d files)" % (ours, len(o_out)))
    print("  rg -j1 -F -i     %.3f s  (%d files)" % (rg, len(r_out)))
    print("  grep -F -i       %.3f s  (%d files)" % (gr, len(g_out)))
    print("  ratio ours/rg = %.2f (target <= 1.5), ours/grep = %.2f (target < 1)" % (ours / rg, ours / gr))

    print("\n2. Cyrillic query, case-insensitive, all five code pages at once, -l")
    q = "сыктывкар"
    ours, o_out = best([a.cli, "scan", "--query", q, "--cp", "win,oem,koi,iso,uni"] + files, a.runs)
    total = 0.0
    found = 0
    for _, rg_enc in ENCODINGS:
        t, out = best(["rg", "-j1", "-l", "-i", "-E", rg_enc, q] + files, a.runs)
        print("  rg -j1 -i -E %-12s %.3f s  (%d files)" % (rg_enc, t, len(out)))
        total += t
        found += len(out)
    print("  lorvex-cli scan (5 pages)  %.3f s  (%d files)" % (ours, len(o_out)))
    print("  rg sum of five runs        %.3f s  (%d files)" % (total, found))
    print("  ratio ours/rg-sum = %.2f (target < 1)" % (ours / total))

    print("\n3. Peak memory of the scan (one file against all files)")
    one = peak_rss_kb([a.cli, "scan", "--query", q] + files[:1])
    allf = peak_rss_kb([a.cli, "scan", "--query", q] + files)
    print("  one file (%.1f MB): %d KiB;  all files (%.1f MB): %d KiB" %
          (os.path.getsize(files[0]) / 1e6, one, size / 1e6, allf))


if __name__ == "__main__":
    main()

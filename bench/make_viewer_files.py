#!/usr/bin/env python3
"""Writes seeded text files for the viewer benchmark: Windows-1251 and
UTF-16LE, of the given sizes in MB, with the word "кот" every few lines.
usage: make_viewer_files.py OUT_DIR SIZE_MB..."""
import os
import random
import sys

out, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
words = ["отчет", "письмо", "договор", "смета", "работа", "город", "report", "notes", "data"]
os.makedirs(out, exist_ok=True)
for mb in sizes:
    rng = random.Random(mb)
    lines, total, n = [], 0, 0
    while total < mb * 1_000_000:
        line = " ".join(rng.choice(words) for _ in range(rng.randrange(6, 14)))
        if n % 5 == 0:
            line += " кот"
        lines.append(line)
        total += len(line) + 2
        n += 1
    text = "\r\n".join(lines) + "\r\n"
    with open(os.path.join(out, "text%dmb-cp1251.txt" % mb), "wb") as f:
        f.write(text.encode("cp1251"))
    with open(os.path.join(out, "text%dmb-utf16.txt" % mb), "wb") as f:
        f.write(text.encode("utf-16-le"))

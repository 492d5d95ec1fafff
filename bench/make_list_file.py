#!/usr/bin/env python3
"""Writes a detailed list file of N seeded rows (Windows-1251), as Lorvex
saves them: plain files and archive members, sizes, dates and notes.
usage: make_list_file.py ROWS OUT.lst [SEED]"""
import random
import sys

rows, out = int(sys.argv[1]), sys.argv[2]
rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
notes = ["Windows-1251", "OEM 866", "KOI8-R", "ISO 8859-5", "Unicode", "Default"]
words = ["отчет", "письмо", "report", "notes", "договор", "archive", "смета", "draft"]
lines = ["кот+пёс", "", "START:"]
for i in range(rows):
    folder = "C:\\Документы\\%s\\%d\\" % (rng.choice(words), rng.randrange(50))
    name = "%s_%d.txt" % (rng.choice(words), i)
    if rng.random() < 0.2:
        name = "arc%d.zip <\\%s\\%s>" % (rng.randrange(100), rng.choice(words), name)
    size = rng.randrange(0, 5_000_000)
    hundredths = size * 100 // 1024
    size_text = "%d,%02d KB" % (hundredths // 100, hundredths % 100)
    date = "%02d.%02d.%04d %d:%02d:%02d" % (rng.randrange(1, 29), rng.randrange(1, 13),
                                           rng.randrange(1995, 2026), rng.randrange(24),
                                           rng.randrange(60), rng.randrange(60))
    lines.append("%s%s\t%s\t%s\t%s" % (folder, name, size_text, date, rng.choice(notes)))
lines += ["END.", "", "13.12.2026 10:00:00"]
with open(out, "wb") as f:
    f.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))

#!/usr/bin/env python3
"""Writes a seeded corpus of text and binary files for the archive benchmarks.

usage: make_archive_corpus.py DIR MEGABYTES [SEED]
Text files are lines of words from a fixed vocabulary; binary files are
random bytes with repeated stretches (about half compressible); sizes run
from 16 KB to 4 MB. The same arguments always give the same files.
"""
import os
import random
import sys

WORDS = ("archive engine folder search result window extract header method "
         "table window block stream decoder buffer ring position length code "
         "lorvex varnel file name size date entry list mask query term").split()


def text_file(rng, size):
    out = []
    n = 0
    while n < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 14)))
        line += " %d\n" % rng.randint(0, 99999)
        out.append(line)
        n += len(line)
    return "".join(out).encode()[:size]


def binary_file(rng, size):
    out = bytearray()
    while len(out) < size:
        if out and rng.random() < 0.5:
            start = rng.randrange(max(1, len(out) - 30000), len(out))
            out += out[start:start + rng.randint(8, 2000)]
        else:
            out += rng.randbytes(rng.randint(16, 1500))
    return bytes(out[:size])


def main():
    folder, megabytes = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 5)
    total = megabytes << 20
    written = 0
    index = 0
    while written < total:
        size = min(total - written, rng.choice([16 << 10, 100 << 10, 700 << 10, 2 << 20, 4 << 20]))
        sub = os.path.join(folder, "d%02d" % (index % 7))
        os.makedirs(sub, exist_ok=True)
        if index % 3 == 2:
            data, name = binary_file(rng, size), "f%04d.bin" % index
        else:
            data, name = text_file(rng, size), "f%04d.txt" % index
        with open(os.path.join(sub, name), "wb") as f:
            f.write(data)
        written += size
        index += 1


if __name__ == "__main__":
    main()

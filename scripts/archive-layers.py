#!/usr/bin/env python3
"""Counts the includes inside archive/ that point up its layers.

The archive engine's layers, from the ground up:
  0 base      byte_io, crc, messages, types, stream, names, paths, time, checks
  1 decoders  archive/decoders/: algorithms on byte sources and sinks
  2 headers   each format's header parser and its library bindings
  3 framework arc_common, un_base, list_walk, detect
  4 formats   each format's listing walk and reader
  5 table     formats (the table of formats), extractors, and the lister
              (TArcLister runs the walk the table names for a kind)

An include from a file to a file of a higher layer points up. Prints every
such include and their count; `--quiet` prints the count only.
Run from the repository's top: python3 scripts/archive-layers.py
"""
import os
import re
import sys

BASE = {"byte_io", "crc", "messages", "arc_types", "arc_stream", "safe_path", "unix_time",
        "header_checks", "named_entry", "file_spec", "reader_support", "stored_name"}
FRAMEWORK = {"arc_common", "un_base", "list_walk", "detect"}
TABLE = {"formats", "extractors", "arc_lister"}
HEADER_FILES = ("_header", "_headers", "_records", "_names", "_cipher", "_library", "_decode",
                "library_call", "running_component", "module_loader", "external_libraries",
                "cab_file_handler")


def layer(path):
    rel = path[len("archive/"):]
    stem = os.path.splitext(os.path.basename(rel))[0]
    folder = os.path.dirname(rel)
    if folder == "decoders":
        return 1
    if folder == "":
        if stem in BASE:
            return 0
        if stem in FRAMEWORK:
            return 3
        if stem in TABLE:
            return 5
        return 4  # list_formats and the like: a walk of some format
    if stem.startswith("un_") or stem.startswith("list_"):
        return 4
    if any(stem.endswith(s) or stem == s.strip("_") for s in HEADER_FILES):
        return 2
    return 4


def main():
    quiet = "--quiet" in sys.argv
    up = []
    for root, _, files in os.walk("archive"):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            src = os.path.join(root, name)
            with open(src, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = re.match(r'#include "(archive/[^"]+)"', line)
                    if not m or not os.path.exists(m.group(1)):
                        continue
                    dst = m.group(1)
                    if layer(dst) > layer(src):
                        up.append((src, dst, layer(src), layer(dst)))
    if not quiet:
        for src, dst, a, b in sorted(up):
            print(f"{src} ({a}) -> {dst} ({b})")
    print(len(up))


if __name__ == "__main__":
    main()

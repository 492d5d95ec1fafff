#!/usr/bin/env python3
"""Builds a seeded tree of archives holding the text corpus of the folder
search benchmark (bench/make_search_tree.py): the corpus is made first, then
its folders are packed into ZIP, TAR.GZ, ARJ and LHA archives, some of them
nested one level (a ZIP holding a TAR.GZ, an ARJ and an LHA). Needs zip, tar,
gzip, arj and lha.

usage: make_archive_search_tree.py ROOT [--files 3000] [--mib 150] [--seed 1213] [--kinds zip,tgz,arj,lzh]
The corpus goes to ROOT.src; a finished tree is marked and not built again.
"""
import argparse, os, random, shutil, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pack(kind, archive, folder, cwd):
    """Packs `folder` (relative to cwd) into `archive` (absolute)."""
    if kind == "zip":
        run(["zip", "-qr", archive, folder], cwd)
    elif kind == "tgz":
        run(["tar", "-czf", archive, folder], cwd)
    elif kind == "arj":
        run(["arj", "a", "-r", "-y", archive, folder + "/*"], cwd)
    elif kind == "lzh":
        run(["lha", "aq", archive, folder], cwd)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--files", type=int, default=3000)
    ap.add_argument("--mib", type=int, default=150)
    ap.add_argument("--seed", type=int, default=1213)
    ap.add_argument("--kinds", default="zip,tgz,arj,lzh")
    a = ap.parse_args()
    root = a.root.rstrip("/")
    marker = root + ".built-%d-%d-%d-%s" % (a.files, a.mib, a.seed, a.kinds.replace(",", "_"))
    if os.path.exists(marker):
        return
    src = root + ".src"
    if os.path.isdir(src) and not os.path.exists(src + ".built-%d-%d-%d" % (a.files, a.mib, a.seed)):
        shutil.rmtree(src)
    subprocess.run([sys.executable, os.path.join(HERE, "make_search_tree.py"), src, "--files", str(a.files),
                    "--mib", str(a.mib), "--seed", str(a.seed)], check=True)
    if os.path.isdir(root):
        shutil.rmtree(root)
    os.makedirs(root)
    rng = random.Random(a.seed)
    kinds = a.kinds.split(",")
    ext = {"zip": ".zip", "tgz": ".tar.gz", "arj": ".arj", "lzh": ".lzh"}
    # Every leaf folder of the corpus (dNN/eNN/fN) becomes one archive; every
    # fourth group of folders goes into a ZIP as inner archives instead.
    leaves = []
    for d in sorted(os.listdir(src)):
        for e in sorted(os.listdir(os.path.join(src, d))):
            for f in sorted(os.listdir(os.path.join(src, d, e))):
                leaves.append(os.path.join(d, e, f))
    nest_dir = root + ".nest"
    for i, leaf in enumerate(leaves):
        kind = kinds[i % len(kinds)]
        name = leaf.replace(os.sep, "-") + ext[kind]
        if i % 16 >= 12:
            # Nested: packed into a folder first, zipped below.
            os.makedirs(nest_dir, exist_ok=True)
            pack(kind, os.path.join(nest_dir, name), leaf, src)
        else:
            os.makedirs(os.path.join(root, leaf.split(os.sep)[0]), exist_ok=True)
            pack(kind, os.path.join(root, leaf.split(os.sep)[0], name), leaf, src)
        if i % 16 == 15 and os.path.isdir(nest_dir):
            run(["zip", "-qr", os.path.join(root, "nested-%03d.zip" % (i // 16)), "."], nest_dir)
            shutil.rmtree(nest_dir)
    if os.path.isdir(nest_dir):
        run(["zip", "-qr", os.path.join(root, "nested-last.zip"), "."], nest_dir)
        shutil.rmtree(nest_dir)
    open(marker, "w").close()
    print("built %s from %s" % (root, src), file=sys.stderr)


if __name__ == "__main__":
    main()

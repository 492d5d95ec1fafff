#!/usr/bin/env bash
# ZIP benchmark: lorvex-cli against unzip and bsdtar on the same archives in
# the same run, printing the times and the ratio ours / unzip.
#  1. extraction of a seeded ZIP of >= 200 MB (6400 files in 40 folders, deflated
#     text and stored random data)
#  2. listing of a ZIP of 50 000 entries
# Usage: bench/archive_zip.sh [runs]   (default 3; the best run of each counts)
# Corpora are generated once into $BENCH_DIR (default /tmp/lorvex-bench-zip);
# BENCH_CORPUS_ONLY=1 makes them and stops. LORVEX_CLI picks the binary (else a
# Release build in build/bench).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-3}
work=${BENCH_DIR:-/tmp/lorvex-bench-zip}
cli=${LORVEX_CLI:-$top/build/bench/cli/lorvex-cli}
mkdir -p "$work"

if [ ! -x "$cli" ]; then
  cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
  cmake --build "$top/build/bench" --target lorvex-cli -j2 >/dev/null
  cli=$top/build/bench/cli/lorvex-cli
fi

# --- corpora (seeded, made once) ----------------------------------------------
if [ ! -f "$work/big.zip" ]; then
  rm -rf "$work/big"
  python3 - "$work/big" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(20221213)
words = [''.join(rnd.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rnd.randint(2, 10)))
         for _ in range(5000)]
total = 0
for i in range(6400):
    d = os.path.join(root, "dir%02d" % (i % 40))
    os.makedirs(d, exist_ok=True)
    size = rnd.randint(10000, 95000)
    if i % 4 == 0:
        data = rnd.randbytes(size)            # some incompressible files
    else:
        parts, n = [], 0
        while n < size:
            line = ' '.join(rnd.choice(words) for _ in range(rnd.randint(4, 14))) + '\n'
            parts.append(line)
            n += len(line)
        data = ''.join(parts).encode()
    with open(os.path.join(d, "file%04d.txt" % i), "wb") as f:
        f.write(data)
    total += len(data)
print("corpus bytes:", total)
PY
  (cd "$work/big" && zip -q -r "$work/big.zip" .)
fi
if [ ! -f "$work/many.zip" ]; then
  python3 - "$work/many.zip" <<'PY'
import random, sys, zipfile
rnd = random.Random(50000)
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(50000):
        z.writestr("set%03d/entry%05d.dat" % (i % 500, i), bytes(rnd.randint(0, 40)))
PY
fi

[ "${BENCH_CORPUS_ONLY:-0}" = 1 ] && exit 0

# --- timing ---------------------------------------------------------------------
best() {  # best wall time in seconds of "$@" over $runs runs, each after a clean-up
  local b="" t
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"; mkdir -p "$work/out"; sync
    /usr/bin/time -f %e -o "$work/time.txt" "$@" >/dev/null 2>&1 || true
    t=$(tail -1 "$work/time.txt")
    if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b=$t; fi
  done
  echo "$b"
}

echo "big.zip: $(stat -c %s "$work/big.zip") bytes packed, $(unzip -l "$work/big.zip" | tail -1 | awk '{print $1" bytes in "$2" files"}')"
cat "$work/big.zip" > /dev/null   # into the page cache for every tool alike
ours=$(best "$cli" extract "$work/big.zip" "$work/out")
unz=$(best unzip -o -q "$work/big.zip" -d "$work/out")
bsd=$(best bsdtar -xf "$work/big.zip" -C "$work/out")
# The result must be the same as unzip's.
rm -rf "$work/out" "$work/ref"; mkdir -p "$work/out" "$work/ref"
"$cli" extract "$work/big.zip" "$work/out" >/dev/null
unzip -o -q "$work/big.zip" -d "$work/ref"
diff -r "$work/out" "$work/ref" >/dev/null && same=yes || same=NO
printf 'extract  lorvex-cli %6.2fs  unzip -o -q %6.2fs  bsdtar -xf %6.2fs  ours/unzip %.2f  ours/bsdtar %.2f  same as unzip: %s\n' \
  "$ours" "$unz" "$bsd" "$(awk "BEGIN{print $ours/$unz}")" "$(awk "BEGIN{print $ours/$bsd}")" "$same"

cat "$work/many.zip" > /dev/null
lo=$(best sh -c "\"$cli\" list \"$work/many.zip\" > /dev/null")
lu=$(best sh -c "unzip -l \"$work/many.zip\" > /dev/null")
printf 'list 50000 entries  lorvex-cli list %6.2fs  unzip -l %6.2fs  ours/unzip %.2f\n' \
  "$lo" "$lu" "$(awk "BEGIN{print $lo/$lu}")"
rm -rf "$work/out" "$work/ref"

#!/usr/bin/env bash
# Times lorvex-cli extract against the tool a user would pick instead, on the
# same archives in the same run, and prints the ratios (ours / theirs; the
# target is at most 1.2):
#   200 MB .tar.gz  : ours (.tgz -> .tar, then the .tar) vs tar -xzf
#   100 MB .Z       : ours vs uncompress
#   100 MB -lh5-    : ours vs lhasa x
#   100 MB ARJ -m1  : ours vs arj x
# Best of RUNS (default 3) wall-clock times. The corpus is generated (seeded)
# in WORK (default /tmp/lorvex-bench-archives) and kept for later runs.
# Needs: python3, tar, gzip, ncompress, jlha-utils, lhasa, arj.
# usage: bash bench/archive_readers.sh [path/to/lorvex-cli]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cli=${1:-$top/build/native/cli/lorvex-cli}
if [ ! -x "$cli" ]; then
  cmake -S "$top" -B "$top/build/native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build/native" --target lorvex-cli >/dev/null
fi
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
work=${WORK:-/tmp/lorvex-bench-archives}
runs=${RUNS:-3}
mkdir -p "$work"
cd "$work"

# --- corpora and archives (made once) ---------------------------------------
if [ ! -f corpus200.tar.gz ]; then
  rm -rf c200 && mkdir c200 && python3 "$top/bench/make_archive_corpus.py" c200 200 11
  tar -cf - -C c200 . | gzip -6 > corpus200.tar.gz
  rm -rf c200
fi
if [ ! -d c100 ]; then
  mkdir c100.tmp && python3 "$top/bench/make_archive_corpus.py" c100.tmp 100 12 && mv c100.tmp c100
fi
if [ ! -f corpus100.Z ]; then
  tar -cf - -C c100 . > corpus100.raw && compress -c corpus100.raw > corpus100.Z && rm corpus100.raw
fi
if [ ! -f corpus100.lzh ]; then
  (cd c100 && jlha ao5q corpus.lzh d0? > /dev/null && mv corpus.lzh ../corpus100.lzh)
fi
if [ ! -f corpus100.arj ]; then
  (cd c100 && arj a -m1 -r -y ../corpus100.arj '*' > /dev/null)
fi

# --- timing ---------------------------------------------------------------------
best() {  # command... ; prints the best wall time in seconds of $runs runs
  local b=""
  for _ in $(seq "$runs"); do
    rm -rf out && mkdir out
    local s e t
    s=$(date +%s.%N)
    "$@" > /dev/null 2>&1 || true  # the CLI exits 1 when anything was reported
    e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || (( $(echo "$t < $b" | bc -l) )); then b=$t; fi
  done
  printf '%.3f' "$b"
}
ours_tgz() {
  "$cli" extract corpus200.tar.gz out
  "$cli" extract out/corpus200.tar out/files
}
ours() { "$cli" extract "$1" out; }
theirs_tgz() { tar -xzf corpus200.tar.gz -C out; }
theirs_z() { uncompress -c corpus100.Z > out/corpus100; }
theirs_lzh() { (cd out && lhasa xq ../corpus100.lzh); }
theirs_arj() { (cd out && arj x -y ../corpus100.arj); }

# Correctness first: our output equals the tools' output.
check() {  # label, our-command, their-command, our-folder, their-folder
  rm -rf chk && mkdir -p chk/ours chk/theirs
  (cd chk && eval "$2") > /dev/null 2>&1 || true
  (cd chk && eval "$3") > /dev/null 2>&1 || true
  if diff -r "chk/$4" "chk/$5" > /dev/null; then echo "  $1: output identical"; else echo "  $1: OUTPUT DIFFERS"; fi
  rm -rf chk
}
echo "checking output against the tools:"
check ".tar.gz" "'$cli' extract ../corpus200.tar.gz ours; '$cli' extract ours/corpus200.tar ours/files" \
  "tar -xzf ../corpus200.tar.gz -C theirs" "ours/files" "theirs"
check ".Z" "'$cli' extract ../corpus100.Z ours" "uncompress -c ../corpus100.Z > theirs/corpus100" "ours" "theirs"
check "-lh5-" "'$cli' extract ../corpus100.lzh ours" "cd theirs && lhasa xq ../../corpus100.lzh" "ours" "theirs"
check "ARJ -m1" "'$cli' extract ../corpus100.arj ours" "cd theirs && arj x -y ../../corpus100.arj" "ours" "theirs"

printf '\n%-10s %10s %10s %8s  %s\n' case ours_s theirs_s ratio reference
row() {
  local label=$1 o=$2 t=$3 ref=$4
  printf '%-10s %10s %10s %8.2f  %s\n' "$label" "$o" "$t" "$(echo "$o / $t" | bc -l)" "$ref"
}
row ".tar.gz" "$(best ours_tgz)" "$(best theirs_tgz)" "tar -xzf (ours: .tgz -> .tar -> files)"
row ".Z" "$(best ours corpus100.Z)" "$(best theirs_z)" "uncompress"
row "-lh5-" "$(best ours corpus100.lzh)" "$(best theirs_lzh)" "lhasa x"
row "ARJ -m1" "$(best ours corpus100.arj)" "$(best theirs_arj)" "arj x"
rm -rf out

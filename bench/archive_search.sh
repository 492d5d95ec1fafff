#!/usr/bin/env bash
# Search inside archives: `lorvex-cli search --archives` against
# `ugrep -z -J1 -l -F -i` on a seeded tree of ZIP, TAR.GZ, ARJ and LHA
# archives (some nested one level in ZIPs) holding the folder-search corpus.
# Same query, same tree, alternating runs after a warming pass; prints the
# best wall and CPU times of each, the ratios, and the peak disk use of lorvex's temporary folder
# (sampled every 0.1 s while it runs; it unpacks to disk, ugrep in memory).
#
# ugrep reads ZIP, TAR and GZIP itself but not ARJ or LHA: those it searches
# as raw bytes, so its hit count is lower. --zmax=2 lets it into the nested
# archives as lorvex goes into them.
#
# usage: [RUNS=3] bench/archive_search.sh [TREE_DIR] [FILES] [MIB] [KINDS]
#   defaults: /tmp/lorvex-archive-tree, 3000 files, 150 MiB of text, KINDS
#   zip,tgz,arj,lzh (zip,tgz gives a tree ugrep reads completely)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${1:-/tmp/lorvex-archive-tree}
files=${2:-3000}
mib=${3:-150}
kinds=${4:-zip,tgz,arj,lzh}
query=Zanzibar
out=$(mktemp -d)
scratch=$(mktemp -d /tmp/lorvex-bench-tmp.XXXXXX)
trap 'rm -rf "$out" "$scratch"' EXIT

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
cli="$top/build/bench/cli/lorvex-cli"
python3 "$top/bench/make_archive_search_tree.py" "$tree" --files "$files" --mib "$mib" --kinds "$kinds"

echo "tree: $tree: $(find "$tree" -type f | wc -l) archives, $(du -sh --apparent-size "$tree" | cut -f1) packed," \
     "$(du -sh --apparent-size "$tree.src" | cut -f1) of text in $(find "$tree.src" -type f | wc -l) files"
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
export LC_ALL=C

lorvex=(env TMPDIR="$scratch" "$cli" search --query "$query" --subdirs --archives "$tree")
ugrep=(ugrep -r -z --zmax=2 -J1 -l -F -i "$query" "$tree")

"${lorvex[@]}" >/dev/null 2>&1 || true
"${ugrep[@]}" >/dev/null 2>&1 || true

# One run of the command in "$@" (output to $out/run.out): prints "wall cpu"
# in seconds, cpu being user + system time.
timed() {
  /usr/bin/time -f "%e %U %S" -o "$out/run.time" "$@" >"$out/run.out" 2>"$out/run.err" || true
  awk '{printf "%.2f %.2f", $1, $2 + $3}' "$out/run.time"
}
# Keeps the better (smaller wall) of two "wall cpu" pairs.
best() { awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, " "); split(b, y, " "); print (b == "" || x[1] <= y[1]) ? a : b}'; }

# Runs alternate between the tools, so that a change of load on the shared
# machine hits both alike; the best of RUNS is kept.
runs=${RUNS:-3}
b_lorvex="" b_ugrep=""
# Peak of the scratch folder's size while lorvex runs (all runs).
(
  peak=0
  while [ ! -f "$out/stop" ]; do
    s=$(du -sk "$scratch" 2>/dev/null | cut -f1)
    [ "${s:-0}" -gt "$peak" ] && peak=$s && echo "$peak" >"$out/peak"
    sleep 0.1
  done
) &
sampler=$!
for ((r = 0; r < runs; r++)); do
  t=$(timed "${lorvex[@]}")
  b_lorvex=$(best "$t" "$b_lorvex")
  cp "$out/run.out" "$out/lorvex.out"
  t=$(timed "${ugrep[@]}")
  b_ugrep=$(best "$t" "$b_ugrep")
  cp "$out/run.out" "$out/ugrep.out"
done
touch "$out/stop"
wait $sampler || true
hits_lorvex=$(grep -c $'\t' "$out/lorvex.out" || true)
hits_ugrep=$(wc -l <"$out/ugrep.out")
tail -2 "$out/lorvex.out" | sed 's/^/  lorvex: /'
left=$(find "$scratch" -mindepth 1 | wc -l)

echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %10s %10s %8s\n' tool wall-s cpu-s hits
printf '%-8s %10s %10s %8s\n' lorvex ${b_lorvex} "$hits_lorvex" ugrep ${b_ugrep} "$hits_ugrep"
echo "lorvex/ugrep (best of $runs): wall $(awk -v a="$b_lorvex" -v b="$b_ugrep" 'BEGIN {split(a, x, " "); split(b, y, " "); printf "%.2f", x[1] / y[1]}')," \
     "cpu $(awk -v a="$b_lorvex" -v b="$b_ugrep" 'BEGIN {split(a, x, " "); split(b, y, " "); printf "%.2f", x[2] / (y[2] > 0 ? y[2] : 0.01)}')"
echo "peak disk use of lorvex's temporary folder (sampled every 0.1 s, a lower bound): $(cat "$out/peak" 2>/dev/null || echo 0) KiB; entries left: $left"

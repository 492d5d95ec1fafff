#!/usr/bin/env bash
# Search inside archives: `lorvex-cli search --archives` against
# `ugrep -z -J1 -l -F -i` on a seeded tree of ZIP, TAR.GZ, ARJ and LHA
# archives (some nested one level in ZIPs) holding the folder-search corpus
# (text in Windows-1251, CP866, KOI8-R, ISO 8859-5, UTF-16LE, UTF-8, ASCII).
# Same query, same tree, a warming pass, then RUNS rounds in which every tool
# runs once in turn (interleaved); prints the medians of wall time, CPU time
# and peak memory (max RSS) of each, the ratios to ugrep, the hits of each
# (by kind of the outermost archive), and the peak disk use of lorvex's
# temporary folder (sampled every 0.1 s while it runs).
#
# ugrep reads ZIP, TAR and GZIP itself but not ARJ or LHA: those it searches
# as raw bytes, so its hit count is lower. --zmax=2 lets it into the nested
# archives as lorvex goes into them. lorvex searches RTF files through their
# text (--rtf); without it an RTF file never matches, while ugrep finds the
# word in the RTF source wherever it stands there whole.
#
# usage: [RUNS=5] [CLIS="cli1 cli2"] bench/archive_search.sh [TREE_DIR] [FILES] [MIB] [KINDS]
#   defaults: /var/tmp/lorvex-archive-tree (the machine's disk), 3000 files,
#   150 MiB of text, KINDS zip,tgz,arj,lzh (zip,tgz gives a tree ugrep reads
#   completely). CLIS: lorvex-cli builds to time side by side (before/after);
#   default: this tree's, built in build/bench.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${1:-/var/tmp/lorvex-archive-tree}
files=${2:-3000}
mib=${3:-150}
kinds=${4:-zip,tgz,arj,lzh}
query=Zanzibar
out=$(mktemp -d /var/tmp/lorvex-bench-out.XXXXXX)
scratch=$(mktemp -d /var/tmp/lorvex-bench-tmp.XXXXXX)
trap 'rm -rf "$out" "$scratch"' EXIT

if [ -z "${CLIS:-}" ]; then
  cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
  cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
  CLIS="$top/build/bench/cli/lorvex-cli"
fi
read -r -a clis <<<"$CLIS"
python3 "$top/bench/make_archive_search_tree.py" "$tree" --files "$files" --mib "$mib" --kinds "$kinds"

echo "tree: $tree ($(df --output=fstype "$tree" | tail -1)): $(find "$tree" -type f | wc -l) archives," \
     "$(du -sh --apparent-size "$tree" | cut -f1) packed, $(du -sh --apparent-size "$tree.src" | cut -f1) of text" \
     "in $(find "$tree.src" -type f | wc -l) files"
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
export LC_ALL=C

# The tools: lorvex builds as lorvex1, lorvex2, ..., then ugrep.
names=() cmds=()
for i in "${!clis[@]}"; do
  names+=("lorvex$((i + 1))")
  cmds+=("env TMPDIR=$scratch ${clis[$i]} search --query $query --subdirs --archives --rtf $tree")
done
names+=(ugrep)
cmds+=("ugrep -r -z --zmax=2 -J1 -l -F -i $query $tree")

for c in "${cmds[@]}"; do $c >/dev/null 2>&1 || true; done

# One run of command $2 as tool $1: appends "wall cpu maxrss-KiB" to
# $out/$1.times and keeps its output as $out/$1.out.
timed() {
  /usr/bin/time -f "%e %U %S %M" -o "$out/run.time" $2 >"$out/$1.out" 2>"$out/run.err" || true
  awk '{printf "%.3f %.3f %d\n", $1, $2 + $3, $4}' "$out/run.time" >>"$out/$1.times"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
col() { awk -v c="$2" '{print $c}' "$out/$1.times" | median; }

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
runs=${RUNS:-5}
for ((r = 0; r < runs; r++)); do
  for i in "${!names[@]}"; do
    [ "${names[$i]}" = ugrep ] || sync
    timed "${names[$i]}" "${cmds[$i]}"
  done
done
touch "$out/stop"
wait $sampler || true
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

# Hits: the outermost archive of each hit, by kind.
kind_of() { sed -E 's/ <.*//; s/\t.*//' | awk '{k = "other"} /\.zip$/ {k = "zip"} /\.tar\.gz$/ {k = "tgz"} /\.arj$/ {k = "arj"} /\.lzh$/ {k = "lzh"} {n[k]++} END {for (k in n) printf "%s=%d ", k, n[k]}'; }
u_wall=$(col ugrep 1)
printf '%-8s %9s %9s %11s %6s  %s\n' tool wall-s cpu-s maxrss-KiB hits "hits by outermost archive"
for n in "${names[@]}"; do
  if [ "$n" = ugrep ]; then
    hits=$(wc -l <"$out/ugrep.out")
    by=$(sed -E 's/\{.*//' "$out/ugrep.out" | kind_of)
  else
    hits=$(grep -c $'\t' "$out/$n.out" || true)
    by=$(grep $'\t' "$out/$n.out" | cut -f1 | kind_of)
  fi
  printf '%-8s %9s %9s %11s %6s  %s\n' "$n" "$(col "$n" 1)" "$(col "$n" 2)" "$(col "$n" 3)" "$hits" "$by"
done
for i in "${!clis[@]}"; do
  n=${names[$i]}
  echo "$n (${clis[$i]}) / ugrep, medians of $runs interleaved runs: wall" \
       "$(awk -v a="$(col "$n" 1)" -v b="$u_wall" 'BEGIN {printf "%.3f", a / b}')," \
       "cpu $(awk -v a="$(col "$n" 2)" -v b="$(col ugrep 2)" 'BEGIN {printf "%.3f", a / (b > 0 ? b : 0.001)}')"
done
left=$(find "$scratch" -mindepth 1 | wc -l)
echo "peak disk use of lorvex's temporary folder (sampled every 0.1 s, a lower bound): $(cat "$out/peak" 2>/dev/null || echo 0) KiB; entries left: $left"
if [ -n "${KEEP_HITS:-}" ]; then
  mkdir -p "$KEEP_HITS"
  for n in "${names[@]}"; do cp "$out/$n.out" "$KEEP_HITS/$n.out"; done
fi

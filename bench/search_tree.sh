#!/usr/bin/env bash
# Folder search against grep, ripgrep and ugrep (single-threaded, fixed string,
# case-insensitive, files-with-matches) on a seeded tree of at least 20 000
# files and 1 GiB, with a warm cache. Prints each tool's best time of RUNS
# runs, its peak memory, its hit count and our ratio to it.
#
# ugrep 3 spells its job count -J (its -j is --smart-case), so -J1 is the
# single-threaded run.
#
# usage: bench/search_tree.sh [TREE_DIR] [RUNS]
#   TREE_DIR defaults to /tmp/lorvex-search-tree (outside any git repository,
#   so ripgrep's ignore rules do not apply); RUNS defaults to 3.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=${1:-/tmp/lorvex-search-tree}
runs=${2:-3}
query=Zanzibar
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
cli="$top/build/bench/cli/lorvex-cli"
python3 "$top/bench/make_search_tree.py" "$tree"

echo "tree: $tree: $(find "$tree" -type f | wc -l) files, $(du -sh --apparent-size "$tree" | cut -f1)"
echo "query: $query (ASCII, case-insensitive); LC_ALL=C for every tool"
export LC_ALL=C

# name|command: the command writes the matching file names to stdout.
tools=(
  "lorvex|$cli search --query $query --subdirs $tree"
  "grep|grep -r -l -F -i $query $tree"
  "rg|rg -j1 -l -F -i --no-ignore --hidden $query $tree"
  "ugrep|ugrep -r -J1 -l -F -i $query $tree"
)

# Warm the cache with one pass of each tool.
for t in "${tools[@]}"; do
  name=${t%%|*}; cmd=${t#*|}
  $cmd >"$out/$name.warm" 2>/dev/null || true
done

declare -A best mem hits
for t in "${tools[@]}"; do
  name=${t%%|*}; cmd=${t#*|}
  best[$name]=""
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -v -o "$out/$name.time" $cmd >"$out/$name.out" 2>/dev/null || true
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s}' "$out/$name.time")
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out/$name.time")
    if [ -z "${best[$name]}" ] || awk "BEGIN {exit !($secs < ${best[$name]})}"; then
      best[$name]=$secs
      mem[$name]=$kb
    fi
  done
  if [ "$name" = lorvex ]; then
    # Result rows, then the counters and the end message.
    hits[$name]=$(grep -c $'\t' "$out/$name.out" || true)
    tail -2 "$out/$name.out" | sed 's/^/  lorvex: /'
  else
    hits[$name]=$(wc -l <"$out/$name.out")
  fi
done

printf '%-8s %10s %12s %8s %14s\n' tool seconds "peak RSS KB" hits "lorvex/tool"
for t in "${tools[@]}"; do
  name=${t%%|*}
  ratio=$(awk "BEGIN {printf \"%.2f\", ${best[lorvex]} / ${best[$name]}}")
  printf '%-8s %10s %12s %8s %14s\n' "$name" "${best[$name]}" "${mem[$name]}" "${hits[$name]}" "$ratio"
done

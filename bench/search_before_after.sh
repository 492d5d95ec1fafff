#!/usr/bin/env bash
# Two builds of lorvex-cli on the same search trees, interleaved: the folder
# search tree of bench/search_tree.sh and the archive tree of
# bench/archive_search.sh. Prints the median wall and CPU (user + system)
# seconds of each over RUNS runs and the ratio of the second to the first,
# to show what a change costs. Not a comparison with a peer: both are ours.
#
# usage: [RUNS=7] bench/search_before_after.sh CLI_BEFORE CLI_AFTER [SEARCH_TREE] [ARCHIVE_TREE]
#   the trees default to /tmp/lorvex-search-tree and /tmp/lorvex-archive-tree
#   (made by the seeded generators if missing, with those scripts' defaults).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 CLI_BEFORE CLI_AFTER [SEARCH_TREE] [ARCHIVE_TREE]" >&2; exit 2; }
before=$1 after=$2
stree=${3:-/tmp/lorvex-search-tree}
atree=${4:-/tmp/lorvex-archive-tree}
runs=${RUNS:-7}
out=$(mktemp -d)
scratch=$(mktemp -d /tmp/lorvex-bench-tmp.XXXXXX)
trap 'rm -rf "$out" "$scratch"' EXIT
query=Zanzibar

python3 "$top/bench/make_search_tree.py" "$stree" >/dev/null
python3 "$top/bench/make_archive_search_tree.py" "$atree" --files 3000 --mib 150 --kinds zip,tgz,arj,lzh >/dev/null
export LC_ALL=C
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

# One run: appends "wall cpu" to $out/<name>.
timed() {
  local name=$1; shift
  /usr/bin/time -f "%e %U %S" -o "$out/run.time" env TMPDIR="$scratch" "$@" >"$out/$name.out" 2>/dev/null || true
  awk '{printf "%.3f %.3f\n", $1, $2 + $3}' "$out/run.time" >>"$out/$name"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

for tree in folders archives; do
  if [ $tree = folders ]; then args=(search --query $query --subdirs "$stree")
  else args=(search --query $query --subdirs --archives "$atree"); fi
  "$before" "${args[@]}" >/dev/null 2>&1 || true  # warm the cache
  for ((r = 0; r < runs; r++)); do
    timed "$tree.before" "$before" "${args[@]}"
    timed "$tree.after" "$after" "${args[@]}"
  done
  cmp -s <(grep $'\t' "$out/$tree.before.out" | sort) <(grep $'\t' "$out/$tree.after.out" | sort) ||
    echo "  $tree: the two builds found different rows!"
  for what in wall cpu; do
    col=$([ $what = wall ] && echo 1 || echo 2)
    b=$(cut -d' ' -f$col "$out/$tree.before" | median)
    a=$(cut -d' ' -f$col "$out/$tree.after" | median)
    printf '%-9s %-5s before %8.3f s  after %8.3f s  after/before %.3f  (medians of %d)\n' \
      "$tree" $what "$b" "$a" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')" "$runs"
  done
done
echo "load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

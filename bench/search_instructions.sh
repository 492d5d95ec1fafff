#!/usr/bin/env bash
# Instructions executed (callgrind, whole program) by two builds of
# lorvex-cli on the same searches: a part of the archive tree of
# bench/archive_search.sh (its folders d00-d09) and the folder tree of
# bench/search_tree.sh. A count does not swing with the machine's load as
# times do, so it shows small costs of a change. Not a peer comparison.
#
# usage: bench/search_instructions.sh CLI_BEFORE CLI_AFTER [SEARCH_TREE] [ARCHIVE_TREE]
#   the trees default to /tmp/lorvex-search-tree and /tmp/lorvex-archive-tree
#   (make them with bench/search_before_after.sh or those scripts first).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 CLI_BEFORE CLI_AFTER [SEARCH_TREE] [ARCHIVE_TREE]" >&2; exit 2; }
stree=${3:-/tmp/lorvex-search-tree}
atree=${4:-/tmp/lorvex-archive-tree}
out=$(mktemp -d)
scratch=$(mktemp -d /tmp/lorvex-bench-tmp.XXXXXX)
trap 'rm -rf "$out" "$scratch"' EXIT
export LC_ALL=C
printf '%-9s %16s %16s %s\n' search before after change
for name in archives folders; do
  if [ $name = archives ]; then args=(--archives "$atree"/d0?); else args=("$stree"); fi
  for w in before after; do
    cli=$([ $w = before ] && echo "$1" || echo "$2")
    TMPDIR="$scratch" valgrind --tool=callgrind --callgrind-out-file="$out/$w.cg" \
      "$cli" search --query Zanzibar --subdirs "${args[@]}" >/dev/null 2>"$out/$w.log" || true
    grep -o 'Collected : [0-9]*' "$out/$w.log" | awk '{print $3}' >"$out/$w.count"
  done
  awk -v name=$name -v b="$(cat "$out/before.count")" -v a="$(cat "$out/after.count")" \
    'BEGIN {printf "%-9s %16.0f %16.0f %+.3f %%\n", name, b, a, (a - b) * 100 / b}'
done

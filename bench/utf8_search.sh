#!/usr/bin/env bash
# UTF-8 in the default code pages: what it costs and whether it finds what
# ripgrep finds. In one run, interleaved, with a warm cache:
#  - the 1 GiB search tree (make_search_tree.py) with a Cyrillic and an ASCII
#    query: the default code pages (Windows-1251, OEM 866, KOI8-R, ISO 8859-5
#    and UTF-8) against the four single-byte pages alone (the default before
#    UTF-8), each run's best of RUNS, with peak memory;
#  - a tree of real text in six encodings (make_utf8_tree.py): our rows named
#    "UTF-8" against `rg -l -i -F` on its UTF-8 part: the same files.
#
# usage: bench/utf8_search.sh [RUNS]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-3}
big=/tmp/lorvex-search-tree
real=/tmp/lorvex-utf8-tree
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
cli="$top/build/bench/cli/lorvex-cli"
python3 "$top/bench/make_search_tree.py" "$big"
python3 "$top/bench/make_utf8_tree.py" "$real"
export LC_ALL=C.UTF-8

# Best wall time of `runs` runs and the peak memory of that run: "secs kb".
timed() {
  local best="" kb=""
  for ((r = 0; r < runs; r++)); do
    /usr/bin/time -f '%e %M' -o "$out/t" "$@" >/dev/null 2>&1 || true
    read -r s m <"$out/t"
    if [ -z "$best" ] || awk "BEGIN {exit !($s < $best)}"; then best=$s; kb=$m; fi
  done
  echo "$best $kb"
}

echo "tree: $big: $(find "$big" -type f | wc -l) files, $(du -sh --apparent-size "$big" | cut -f1)"
for query in мастер Zanzibar; do
  "$cli" search --query "$query" --subdirs "$big" >/dev/null 2>&1 || true  # warm the cache
  read -r t_new m_new < <(timed "$cli" search --query "$query" --subdirs "$big")
  read -r t_old m_old < <(timed "$cli" search --query "$query" --cp win,oem,koi,iso --subdirs "$big")
  printf '%-9s with UTF-8 %6.2f s %7d KB   single-byte pages alone %6.2f s %7d KB   ratio %.3f\n' \
    "$query" "$t_new" "$m_new" "$t_old" "$m_old" "$(awk "BEGIN {print $t_new / $t_old}")"
done

echo "tree: $real: $(find "$real" -type f | wc -l) files, $(du -sh --apparent-size "$real" | cut -f1)"
"$cli" search --query привет --subdirs "$real" 2>/dev/null | awk -F'\t' 'NF >= 5 && $5 == "UTF-8" {print $4 $1}' | sort >"$out/ours"
rg -l -i -F --no-ignore привет "$real/utf8" | sort >"$out/rg"
echo "UTF-8 hits: ours $(wc -l <"$out/ours"), rg $(wc -l <"$out/rg")"
if cmp -s "$out/ours" "$out/rg"; then echo "same files: yes"; else echo "same files: NO"; diff "$out/ours" "$out/rg" | head; fi
read -r t_ours m_ours < <(timed "$cli" search --query привет --subdirs "$real")
read -r t_rg m_rg < <(timed rg -j1 -l -i -F --no-ignore привет "$real")
printf 'whole real tree: ours %.2f s %d KB, rg -j1 %.2f s %d KB, ratio %.3f\n' "$t_ours" "$m_ours" "$t_rg" "$m_rg" \
  "$(awk "BEGIN {print $t_ours / $t_rg}")"

#!/usr/bin/env bash
# UTF-8 in the default code pages: what it costs and whether it finds what
# ripgrep finds. In one run, interleaved, with a warm cache:
#  - the 1 GiB search tree (make_search_tree.py) with a Cyrillic and an ASCII
#    query: the default code pages (Windows-1251, OEM 866, KOI8-R, ISO 8859-5
#    and UTF-8) against the four single-byte pages alone (the default before
#    UTF-8), run by turns, each one's best of RUNS, with peak memory;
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

# Runs A and B by turns, `runs` times each; prints for each the best wall
# time, the best processor time (user + system: less disturbed by other load
# on the machine) and the peak memory: "wall cpu kb wall cpu kb".
paired() {
  local -a a b
  IFS='|' read -r -a a <<<"$1"
  IFS='|' read -r -a b <<<"$2"
  local wa="" ca="" ma="" wb="" cb="" mb=""
  for ((r = 0; r < runs; r++)); do
    for side in a b; do
      if [ $side = a ]; then cmd=("${a[@]}"); else cmd=("${b[@]}"); fi
      /usr/bin/time -f '%e %U %S %M' -o "$out/t" "${cmd[@]}" >/dev/null 2>&1 || true
      read -r w u sy m < <(tail -1 "$out/t")  # after a "Command exited with non-zero status" line
      c=$(awk "BEGIN {print $u + $sy}")
      if [ $side = a ]; then
        if [ -z "$wa" ] || awk "BEGIN {exit !($w < $wa)}"; then wa=$w; fi
        if [ -z "$ca" ] || awk "BEGIN {exit !($c < $ca)}"; then ca=$c; fi
        ma=$m
      else
        if [ -z "$wb" ] || awk "BEGIN {exit !($w < $wb)}"; then wb=$w; fi
        if [ -z "$cb" ] || awk "BEGIN {exit !($c < $cb)}"; then cb=$c; fi
        mb=$m
      fi
    done
  done
  echo "$wa $ca $ma $wb $cb $mb"
}

echo "tree: $big: $(find "$big" -type f | wc -l) files, $(du -sh --apparent-size "$big" | cut -f1)"
for query in мастер Zanzibar; do
  "$cli" search --query "$query" --subdirs "$big" >/dev/null 2>&1 || true  # warm the cache
  read -r w1 c1 m1 w0 c0 m0 < <(paired "$cli|search|--query|$query|--subdirs|$big" \
    "$cli|search|--query|$query|--cp|win,oem,koi,iso|--subdirs|$big")
  printf '%-9s with UTF-8: %6.2f s wall %6.2f s cpu %6d KB | single-byte pages alone: %6.2f s wall %6.2f s cpu %6d KB | ratio wall %.3f cpu %.3f\n' \
    "$query" "$w1" "$c1" "$m1" "$w0" "$c0" "$m0" "$(awk "BEGIN {print $w1 / $w0}")" "$(awk "BEGIN {print $c1 / $c0}")"
done

echo "tree: $real: $(find "$real" -type f | wc -l) files, $(du -sh --apparent-size "$real" | cut -f1)"
"$cli" search --query привет --subdirs "$real" 2>/dev/null | awk -F'\t' 'NF >= 5 && $5 == "UTF-8" {print $4 $1}' | sort >"$out/ours"
rg -l -i -F --no-ignore привет "$real/utf8" | sort >"$out/rg"
echo "UTF-8 hits: ours $(wc -l <"$out/ours"), rg $(wc -l <"$out/rg")"
if cmp -s "$out/ours" "$out/rg"; then echo "same files: yes"; else echo "same files: NO"; diff "$out/ours" "$out/rg" | head; fi
read -r w1 c1 m1 w0 c0 m0 < <(paired "$cli|search|--query|привет|--subdirs|$real" "rg|-j1|-l|-i|-F|--no-ignore|привет|$real")
printf 'whole real tree: ours %.2f s wall %.2f s cpu %d KB, rg -j1 %.2f s wall %.2f s cpu %d KB, ratio wall %.3f cpu %.3f\n' \
  "$w1" "$c1" "$m1" "$w0" "$c0" "$m0" "$(awk "BEGIN {print $w1 / $w0}")" "$(awk "BEGIN {print $c1 / $c0}")"

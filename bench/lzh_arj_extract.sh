#!/usr/bin/env bash
# Times `lorvex-cli extract` of an LHA -lh5- archive against `lhasa x` and of
# an ARJ -m1 archive against `arj x`, in the same run, interleaved (ours,
# theirs, ours, theirs, ...), and prints the medians and the ratios
# ours / theirs (targets: at most 0.3 for -lh5-, at most 0.4 for ARJ -m1).
#
#   bash bench/lzh_arj_extract.sh [path/to/lorvex-cli ...]
#
# Several CLIs may be given (say, one built before a change and one after);
# each is timed in the same interleaved rounds. The corpus (MEGABYTES,
# default 40, seeded text and binary files from make_archive_corpus.py) and
# its archives are made once in WORK (default build/bench-lzh-arj under the
# project, on the machine's own disk rather than tmpfs) and kept. RUNS
# (default 7) rounds. Output is checked against the tools' first.
# Needs: python3, jlha-utils (to make the -lh5- archive), lhasa, arj.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
clis=("$@")
[ ${#clis[@]} -gt 0 ] || clis=("$top/build/native/cli/lorvex-cli")
for i in "${!clis[@]}"; do
  c=${clis[$i]}
  [ -x "$c" ] || { echo "no executable $c" >&2; exit 2; }
  clis[$i]=$(cd "$(dirname "$c")" && pwd)/$(basename "$c")
done
megabytes=${MEGABYTES:-40}
runs=${RUNS:-7}
work=${WORK:-$top/build/bench-lzh-arj}
mkdir -p "$work"
cd "$work"

# --- corpus and archives (made once) -----------------------------------------
corpus=c$megabytes
if [ ! -d "$corpus" ]; then
  rm -rf "$corpus.tmp" && mkdir "$corpus.tmp"
  python3 "$top/bench/make_archive_corpus.py" "$corpus.tmp" "$megabytes" 24
  mv "$corpus.tmp" "$corpus"
fi
lzh=$corpus-lh5.lzh
arjf=$corpus-m1.arj
if [ ! -f "$lzh" ]; then
  (cd "$corpus" && jlha ao5q ../"$lzh.tmp" d0? > /dev/null) && mv "$lzh.tmp" "$lzh"
fi
if [ ! -f "$arjf" ]; then
  rm -f tmp.arj
  (cd "$corpus" && arj a -m1 -r -y ../tmp.arj '*' > /dev/null) && mv tmp.arj "$arjf"
fi

# --- correctness: our output equals the corpus and the tools' output ----------
check() {  # label, archive, their command (run inside the output folder)
  local label=$1 archive=$2 theirs=$3 i
  for i in "${!clis[@]}"; do
    rm -rf out && mkdir out
    "${clis[$i]}" extract "$archive" out > /dev/null 2>&1 || true
    if diff -r out "$corpus" > /dev/null; then echo "  $label, cli $i: output identical to the corpus"
    else echo "  $label, cli $i: OUTPUT DIFFERS"; exit 1; fi
  done
  rm -rf out && mkdir out
  (cd out && eval "$theirs") > /dev/null 2>&1 || true
  if diff -r out "$corpus" > /dev/null; then echo "  $label, peer: output identical to the corpus"
  else echo "  $label, peer: OUTPUT DIFFERS"; exit 1; fi
  rm -rf out
}
echo "corpus: $megabytes MB in $work; $(stat -c %s "$lzh") B -lh5-, $(stat -c %s "$arjf") B ARJ -m1"
check "-lh5-" "$lzh" "lhasa xq ../$lzh"
check "ARJ -m1" "$arjf" "arj x -y ../$arjf"

# --- timing --------------------------------------------------------------------
seconds() {  # command... ; wall seconds of one run into a fresh out/
  rm -rf out && mkdir out
  sync
  local s e
  s=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true  # the CLI exits 1 when anything was reported
  e=$(date +%s%N)
  echo "scale=4; ($e - $s) / 1000000000" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peer_lzh() { (cd out && lhasa xq "../$lzh"); }
peer_arj() { (cd out && arj x -y "../$arjf"); }

declare -A times
for round in $(seq "$runs"); do
  for i in "${!clis[@]}"; do
    times[lzh_$i]+="$(seconds "${clis[$i]}" extract "$lzh" out) "
  done
  times[lzh_peer]+="$(seconds peer_lzh) "
  for i in "${!clis[@]}"; do
    times[arj_$i]+="$(seconds "${clis[$i]}" extract "$arjf" out) "
  done
  times[arj_peer]+="$(seconds peer_arj) "
done
rm -rf out

printf '\nmedians of %d interleaved runs (seconds)\n' "$runs"
printf '%-8s %-6s %9s %9s %7s %7s\n' case cli ours peer ratio target
for kind in lzh arj; do
  peer=$(echo ${times[${kind}_peer]} | tr ' ' '\n' | median)
  for i in "${!clis[@]}"; do
    ours=$(echo ${times[${kind}_$i]} | tr ' ' '\n' | median)
    if [ $kind = lzh ]; then label=-lh5-; target=0.30; else label="ARJ-m1"; target=0.40; fi
    printf '%-8s %-6s %9.3f %9.3f %7.3f %7s\n' "$label" "$i" "$ours" "$peer" \
      "$(echo "$ours / $peer" | bc -l)" "$target"
  done
done
for i in "${!clis[@]}"; do echo "cli $i: ${clis[$i]}"; done

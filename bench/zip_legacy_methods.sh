#!/usr/bin/env bash
# Decode throughput of the legacy ZIP methods (shrink, reduce 1-4, implode)
# next to inflate's: each sample stream is copied into one ZIP enough times to
# give the megabytes asked, the same data deflated into another, and both are
# extracted by lorvex-cli (best of three; the time includes writing the files,
# alike for both). Prints MB/s and the legacy/inflate ratio.
#   bench/zip_legacy_methods.sh [build/native/cli/lorvex-cli] [megabytes] [fixtures]
set -euo pipefail
cli=$(realpath "${1:-build/native/cli/lorvex-cli}")
mb=${2:-20}
fixtures=${3:-/work/shared/fixtures/zip-legacy}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

best_seconds() {  # archive: the shorter of three extractions
  local best= s e t
  for run in 1 2 3; do
    rm -rf "$work/out"
    s=$(date +%s.%N); "$cli" extract "$1" "$work/out/" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

printf '%-10s %-10s %10s %10s %8s\n' method entry "MB/s" "inflate" ratio
for row in "shrink Zip.shrink.zip TEST.EXE" "reduce1 Zip.reduce1.zip TEST.EXE" \
           "reduce2 Zip.reduce2.zip TEST.EXE" "reduce3 Zip.reduce3.zip TEST.EXE" \
           "reduce4 Zip.reduce4.zip TEST.EXE" "implode Zip.implode.zip EXE/TEST.EXE"; do
  set -- $row
  method=$1 sample=$fixtures/$2 entry=$3
  rm -rf "$work/orig" && "$cli" extract "$sample" "$work/orig/" >/dev/null
  original=$(find "$work/orig" -type f -path "*${entry}" | head -1)
  bytes=$(python3 "$here/make_zip_repeats.py" "$sample" "$entry" "$work/legacy.zip" "$mb")
  python3 "$here/make_zip_repeats.py" "$sample" "$entry" "$work/deflate.zip" "$mb" --deflate "$original" >/dev/null
  t_legacy=$(best_seconds "$work/legacy.zip")
  cmp "$original" "$work/out/R00000.BIN"
  t_inflate=$(best_seconds "$work/deflate.zip")
  cmp "$original" "$work/out/R00000.BIN"
  mbs_legacy=$(echo "scale=1; $bytes / 1048576 / $t_legacy" | bc)
  mbs_inflate=$(echo "scale=1; $bytes / 1048576 / $t_inflate" | bc)
  printf '%-10s %-10s %10s %10s %8s\n' "$method" "$(basename "$entry")" "$mbs_legacy" "$mbs_inflate" \
    "$(echo "scale=2; $mbs_legacy / $mbs_inflate" | bc)"
done

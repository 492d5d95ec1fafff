#!/usr/bin/env bash
# Times lorvex-cli against the tools a user would pick for UUE (uudecode) and
# ARC (nomarch, unar), on generated corpora, and prints the ratios.
#   bench/archive_legacy.sh [build/native/cli/lorvex-cli] [UUE megabytes] [ARC megabytes]
set -euo pipefail
cli=${1:-build/native/cli/lorvex-cli}
uue_mb=${2:-100}
arc_mb=${3:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every original has an identical copy in $2 (nomarch writes names in lower case).
same_files() {
  local f name
  for f in "$1"/*; do
    name=$(basename "$f")
    [ -f "$2/$name" ] || name=${name,,}
    cmp -s "$f" "$2/$name" || return 1
  done
  [ "$(ls "$1" | wc -l)" = "$(ls "$2" | wc -l)" ]
}

seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); echo "$e - $s" | bc; }

# Half random, half text-like bytes (seeded).
python3 - "$work/data.bin" "$uue_mb" <<'PY'
import random, sys
random.seed(13)
n = int(sys.argv[2]) * 1024 * 1024
words = [b"archive", b"lorvex", b"varnel", b"entry", b"decoder", b"\n"]
with open(sys.argv[1], "wb") as f:
    f.write(random.randbytes(n // 2))
    out = bytearray()
    while len(out) < n - n // 2:
        out += random.choice(words) + b" "
    f.write(out[: n - n // 2])
PY
uuencode "$work/data.bin" data.bin > "$work/data.uue"
# The shorter of three runs each: one run of a fraction of a second on a
# shared machine says little.
t_ours=; t_tool=
for run in 1 2 3; do
  rm -rf "$work/ours" "$work/tool"
  t=$(seconds "$cli" extract "$work/data.uue" "$work/ours/")
  if [ -z "$t_ours" ] || [ "$(echo "$t < $t_ours" | bc)" = 1 ]; then t_ours=$t; fi
  t=$(mkdir -p "$work/tool" && cd "$work/tool" && seconds uudecode ../data.uue)
  if [ -z "$t_tool" ] || [ "$(echo "$t < $t_tool" | bc)" = 1 ]; then t_tool=$t; fi
done
cmp "$work/tool/data.bin" "$work/data.bin"
cmp "$work/ours/data.bin" "$work/data.bin"
echo "UUE ${uue_mb} MB (best of 3): lorvex-cli ${t_ours}s, uudecode ${t_tool}s, ratio $(echo "scale=2; $t_ours / $t_tool" | bc)"

if command -v arc >/dev/null && command -v nomarch >/dev/null; then
  mkdir -p "$work/arcsrc"
  python3 - "$work/arcsrc" "$arc_mb" <<'PY'
import random, sys, os
random.seed(7)
total = int(sys.argv[2]) * 1024 * 1024
words = [b"alpha", b"beta", b"gamma", b"delta", b"\r\n"]
i = 0
while total > 0:
    size = min(total, random.randint(200_000, 2_000_000))
    data = bytearray()
    while len(data) < size:
        data += random.choice(words) + b" "
    open(os.path.join(sys.argv[1], f"F{i:04d}.TXT"), "wb").write(data[:size])
    total -= size
    i += 1
PY
  (cd "$work/arcsrc" && arc a ../data.arc ./*.TXT >/dev/null)
  t_ours=$(seconds "$cli" extract "$work/data.arc" "$work/arc_ours/")
  t_nomarch=$(mkdir -p "$work/arc_nomarch" && cd "$work/arc_nomarch" && seconds nomarch ../data.arc)
  # All three must give the originals before any time counts.
  same_files "$work/arcsrc" "$work/arc_ours" || { echo "ARC: lorvex-cli output differs from the originals"; exit 1; }
  same_files "$work/arcsrc" "$work/arc_nomarch" || { echo "ARC: nomarch output differs from the originals"; exit 1; }
  best=$t_nomarch
  line="ARC ${arc_mb} MB ($(stat -c %s "$work/data.arc") bytes packed): lorvex-cli ${t_ours}s, nomarch ${t_nomarch}s, ratio $(echo "scale=2; $t_ours / $t_nomarch" | bc)"
  if command -v unar >/dev/null; then
    # unar 1.10 here now and then dies of a segmentation fault half way: such
    # a run is timed again (up to three times), and said.
    for try in 1 2 3; do
      rm -rf "$work/arc_unar"
      t_unar=$(seconds unar -q -D -o "$work/arc_unar" "$work/data.arc")
      same_files "$work/arcsrc" "$work/arc_unar" && break
      echo "ARC: unar run $try gave incomplete or different output" >&2
      [ "$try" = 3 ] && { echo "ARC: unar output differs from the originals"; exit 1; }
    done
    line="$line; unar ${t_unar}s, ratio $(echo "scale=2; $t_ours / $t_unar" | bc)"
    if [ "$(echo "$t_unar < $best" | bc)" = 1 ]; then best=$t_unar; fi
  fi
  echo "$line; against the faster tool $(echo "scale=2; $t_ours / $best" | bc)"
else
  echo "ARC: arc or nomarch not installed (scripts/setup.sh installs them)"
fi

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
t_ours=$(seconds "$cli" extract "$work/data.uue" "$work/ours/")
t_tool=$(cd "$work" && mkdir -p tool && cd tool && seconds uudecode ../data.uue)
cmp "$work/ours/data.bin" "$work/data.bin"
echo "UUE ${uue_mb} MB: lorvex-cli ${t_ours}s, uudecode ${t_tool}s, ratio $(echo "scale=2; $t_ours / $t_tool" | bc)"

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
  line="ARC ${arc_mb} MB: lorvex-cli ${t_ours}s, nomarch ${t_nomarch}s, ratio $(echo "scale=2; $t_ours / $t_nomarch" | bc)"
  if command -v unar >/dev/null; then
    t_unar=$(seconds unar -q -o "$work/arc_unar" "$work/data.arc")
    line="$line; unar ${t_unar}s, ratio $(echo "scale=2; $t_ours / $t_unar" | bc)"
  fi
  echo "$line"
else
  echo "ARC: arc or nomarch not installed (scripts/setup.sh installs them)"
fi

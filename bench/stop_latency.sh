#!/usr/bin/env bash
# Stop latency: the time from a press of Stop to the end of the run, inside
# a 4 GiB file being scanned and inside 1 GiB members being unpacked (gzip:
# inflate; LHA -lh5-: static Huffman; compress: LZW; TAR: stored). The search
# runs in process (bench/stop_latency_bench.cpp); Stop is pressed PRESS_MS
# (default 1000) after the start, and the latency counts from that moment,
# so it includes the wait for the engine's next pump and the unwinding; the
# deletion of what was unpacked is timed on its own ("gone"). Prints the median and the worst of RUNS runs
# per case against the 100 ms bound. There is no peer: no other tool here
# has a Stop command to compare with.
#
# usage: [RUNS=5] [PRESS_MS=1000] [WORK=dir] bench/stop_latency.sh
#   WORK (default build/bench-stop, on the project's disk) keeps the inputs
#   between runs; the unpacked members go to the system temporary folder.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-5}
press_ms=${PRESS_MS:-1000}
work=${WORK:-$top/build/bench-stop}

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target stop_latency_bench >/dev/null
bench="$top/build/bench/stop_latency_bench"

# Inputs, made once: each case in a folder of its own.
mkdir -p "$work"/{file,gz,lzh,z,tar}
[ -f "$work/file/long.bin" ] || truncate -s 4G "$work/file/long.bin"
[ -f "$work/gz/zeros.gz" ] || head -c 1G /dev/zero | gzip -1 >"$work/gz/zeros.gz"
[ -f "$work/z/zeros.Z" ] || head -c 1G /dev/zero | compress -c >"$work/z/zeros.Z"
python3 - "$work" <<'PY'
import os, struct, sys, tarfile
work = sys.argv[1]
# -lh5-: 64 blocks of 65535 matches of 256 bytes at distance 1, every code
# table a single code of no bits: 1 GiB - 64 KiB of spaces from ~420 bytes.
# The member's CRC is left 0: the run is stopped long before its end.
lzh = os.path.join(work, "lzh", "spaces.lzh")
if not os.path.exists(lzh):
    bits = []
    def put(v, n):
        bits.extend((v >> i) & 1 for i in range(n - 1, -1, -1))
    blocks = 64
    for _ in range(blocks):
        put(65535, 16); put(0, 5); put(0, 5); put(0, 9); put(509, 9); put(0, 4); put(0, 4)
    bits.extend([0] * (-len(bits) % 8))
    packed = bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    name = b"spaces.txt"
    h = b"-lh5-" + struct.pack("<IIIBBB", len(packed), blocks * 65535 * 256, 0x50210000, 0x20, 0, len(name)) + name + b"\0\0"
    h = bytes([len(h), sum(h) & 0xFF]) + h
    with open(lzh, "wb") as f:
        f.write(h + packed + b"\0")
# TAR: one stored member of 1 GiB of zeros (a hole in the archive file).
tar = os.path.join(work, "tar", "zeros.tar")
if not os.path.exists(tar):
    info = tarfile.TarInfo("zeros.bin")
    info.size = 1 << 30
    with open(tar, "wb") as f:
        f.write(info.tobuf(format=tarfile.USTAR_FORMAT))
        f.seek(info.size, os.SEEK_CUR)
        f.write(b"\0" * 1024)
PY

echo "Stop latency: press after ${press_ms} ms, $runs runs per case; bound 100 ms from the press to the run's end;" \
     "no peer (no other tool here has a Stop to compare with)"
echo "load before the runs: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; temp folder ${TMPDIR:-/tmp}"
echo "seen: press to the pump that saw it; end: press to the end of the run; gone: press to the deletion of"
echo "what was unpacked (a stopped run leaves that to a thread of its own and does not wait for it)"
printf '%-40s %9s %9s %9s %9s %9s %8s %s\n' case end_med end_worst seen_med seen_worst gone_med stopped verdict
for c in "file:4 GiB sparse file (scan)" "gz:1 GiB gzip member (inflate)" \
         "lzh:1 GiB -lh5- member (static Huffman)" "z:1 GiB .Z member (LZW)" "tar:1 GiB TAR member (stored)"; do
  dir=${c%%:*}; label=${c#*:}
  "$bench" "$work/$dir" "$runs" "$press_ms" >"$work/$dir.times"
  awk -v label="$label" -v runs="$runs" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    { end_ms[NR] = $1; seen[NR] = $2; stopped += $3; gone[NR] = $5
      if ($1 > end_worst) end_worst = $1; if ($2 > seen_worst) seen_worst = $2 }
    END {
      e = median(end_ms, NR); s = median(seen, NR); g = median(gone, NR)
      printf "%-40s %9.1f %9.1f %9.1f %9.1f %9.1f %5d/%-2d %s\n", label, e, end_worst, s, seen_worst, g, stopped, runs,
             (e <= 100 && stopped == runs) ? "within 100 ms" : "OVER 100 ms"
    }' "$work/$dir.times"
done

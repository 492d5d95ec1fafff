#!/usr/bin/env bash
# The result list with many rows: loads seeded list files of 10 000 and
# 100 000 rows into Lorvex's main window under Wine, sorts by size and by
# date, and prints each time and the ratio of the 100 000-row figures to the
# 10 000-row ones (a list view that scales stays near 10; a quadratic step
# would show near 100).
#
# usage: bench/lorvex_list.sh [RUNS]   (best of RUNS, default 3)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$top" -B "$top/build/mingw" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$top/build/mingw" --target lorvex_list_bench >/dev/null
exe="$top/build/mingw/tests/gui_lorvex/lorvex_list_bench.exe"
python3 "$top/bench/make_list_file.py" 10000 "$work/rows10k.lst"
python3 "$top/bench/make_list_file.py" 100000 "$work/rows100k.lst"

files=()
for i in $(seq 1 "$runs"); do files+=("Z:$work/rows10k.lst" "Z:$work/rows100k.lst"); done
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$top/scripts/wine-run.sh" "$exe" "${files[@]}" \
  | tr -d "\r" >"$work/out.txt"
cat "$work/out.txt"
python3 - "$work/out.txt" <<'PY'
import re, sys
best = {}
for line in open(sys.argv[1]):
    m = re.search(r"rows=(\d+) load_ms=([\d.]+) sort_size_ms=([\d.]+) sort_date_ms=([\d.]+)", line)
    if not m:
        continue
    rows = int(m.group(1))
    vals = [float(m.group(i)) for i in (2, 3, 4)]
    best[rows] = [min(a, b) for a, b in zip(best.get(rows, vals), vals)]
small, large = best[10000], best[100000]
for name, a, b in zip(["load", "sort by size", "sort by date"], small, large):
    print("%-13s 10 000 rows %8.1f ms   100 000 rows %8.1f ms   ratio %5.1f (limit 12)" % (name, a, b, b / max(a, 0.1)))
total_a, total_b = sum(small), sum(large)
print("all steps     10 000 rows %8.1f ms   100 000 rows %8.1f ms   ratio %5.1f (limit 12)" % (total_a, total_b, total_b / total_a))
PY

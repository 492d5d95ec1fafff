#!/usr/bin/env bash
# The viewer under Wine: generated text files of 1, 10 and 50 MB (Windows-1251
# and UTF-16) with "кот" every fifth line are shown in Lorvex's viewer; prints
# the time from selecting the row to the first match shown and highlighted,
# the mean next-match step, and the ratio of the 50 MB figure to the 1 MB one
# (limit 60). Then the hex view opens a 4 GB sparse file and a 1 MB one, and
# for the 4 GB file times the hex switch, the sideways scroll to the
# character area and the jump to its last byte against one 60 Hz frame.
#
# usage: bench/lorvex_viewer.sh
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$top" -B "$top/build/mingw" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$top/build/mingw" --target lorvex_viewer_bench >/dev/null
exe="$top/build/mingw/tests/gui_lorvex/lorvex_viewer_bench.exe"
python3 "$top/bench/make_viewer_files.py" "$work" 1 10 50
truncate -s 4G "$work/sparse4g.bin"
head -c 1000000 /dev/urandom >"$work/small1m.bin"
# Wine hands the UTF-8 argument to the program in its ANSI code page.
query='кот'

run() { xvfb-run -a -s "-screen 0 1280x1024x24" bash "$top/scripts/wine-run.sh" "$exe" "$@" | tr -d '\r'; }
files=()
for enc in cp1251 utf16; do
  for mb in 1 10 50; do files+=("Z:$work/text${mb}mb-$enc.txt"); done
done
run "$query" "${files[@]}" | tee "$work/text.txt"
run "$query" hex "Z:$work/small1m.bin" "Z:$work/sparse4g.bin" | tee "$work/hex.txt"
python3 - "$work/text.txt" "$work/hex.txt" <<'PY'
import re, sys
def read(path):
    out = {}
    for line in open(path):
        m = re.search(r"(\S+) show_ms=([\d.]+) step_ms=([\d.]+)", line)
        if m:
            out[m.group(1).split("/")[-1]] = (float(m.group(2)), float(m.group(3)))
    return out
text, hexes = read(sys.argv[1]), read(sys.argv[2])
for enc in ("cp1251", "utf16"):
    one, fifty = text["text1mb-%s.txt" % enc][0], text["text50mb-%s.txt" % enc][0]
    print("%-6s show 1 MB %8.1f ms  50 MB %8.1f ms  ratio %5.1f (limit 60)" % (enc, one, fifty, fifty / one))
small, big = hexes["small1m.bin"][0], hexes["sparse4g.bin"][0]
print("hex    open 1 MB %8.1f ms  4 GB %8.1f ms  ratio %5.1f" % (small, big, big / small))
frame = 1000.0 / 60
for line in open(sys.argv[2]):
    m = re.search(r"(\S+) hexswitch_ms=([\d.]+) sideways_ms=([\d.]+) end_ms=([\d.]+)", line)
    if m and "sparse4g" in m.group(1):
        switch, side, end = float(m.group(2)), float(m.group(3)), float(m.group(4))
        print("hex    4 GB: switch on %6.2f ms, sideways to the characters %6.2f ms, to the last byte %6.2f ms"
              " (one frame %.1f ms: %s)" % (switch, side, end, frame,
                                            "within" if max(switch, side, end) < frame else "OVER"))
PY

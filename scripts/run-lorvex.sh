#!/usr/bin/env bash
# Builds Lorvex.exe and starts it under Wine with the sample folder chosen and
# a query in the box: on the user's display when there is one, otherwise
# under Xvfb, where the search is started, a screenshot of the window is
# saved and its path printed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh
echo "Building Lorvex.exe..."
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/mingw --target Lorvex window_probe -j"$(nproc)" >/dev/null
exe="$top/build/mingw/lorvex/Lorvex.exe"
probe_exe="$top/build/mingw/tests/user_path/window_probe.exe"

# The settings file beside the program: the sample folder ticked, every code
# page tried, "кот" in the query box (the file is Windows-1251, as the
# program reads it). A settings file already there is left as it is.
ini="$top/build/mingw/lorvex/Lorvex.ini"
if [ ! -f "$ini" ]; then
  samples="Z:$(echo "$top/samples" | tr '/' '\\')"
  printf '[SET]\r\nLastText=кот\r\next=*.*\r\nSubDir=1\r\nMaxSize=0\r\n[Charset]\r\nWIN=1\r\nOEM=1\r\nKOI=1\r\nISO=1\r\nUNICODE=1\r\n[DirList]\r\n1=1 %s\r\n' \
    "$samples" | iconv -f UTF-8 -t CP1251 >"$ini"
fi

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting Lorvex: its window opens with the samples folder ticked (in the caption) and"
  echo "'кот' in the query box; press Enter to search, then click a row to see the file."
  exec bash scripts/wine-run.sh "$exe"
fi

# No display: run it under Xvfb with a window manager, press Enter in the
# query box, wait for the status bar to say the search has ended, and keep a
# screenshot of the results. The program is closed as its close box would.
shot="$top/build/screenshots/lorvex.png"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
echo "Starting Lorvex under Xvfb (no display here)..."
if xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/xvfb-window.sh "$exe" "$probe_exe" "$shot" 'samples' search; then
  echo "Lorvex searched the samples for 'кот' under Xvfb; screenshot saved to $shot"
else
  echo "Lorvex did not show a finished search; screenshot of what it showed: $shot" >&2
  exit 1
fi

#!/usr/bin/env bash
# Builds Varnel.exe and starts it under Wine: on the user's display when there
# is one, otherwise under Xvfb, where a screenshot of the window is saved and
# its path printed.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/mingw --target Varnel window_probe -j"$(nproc)" >/dev/null
exe="$top/build/mingw/varnel/Varnel.exe"
probe_exe="$top/build/mingw/tests/user_path/window_probe.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting Varnel: its window \"Поиск файлов в архивах\" opens; pick a folder and a"
  echo "mask, search, then extract what it found."
  exec bash scripts/wine-run.sh "$exe"
fi

# No display: run it under Xvfb with a window manager, wait for its window,
# keep a screenshot and close the program as its close box would (so that
# it ends on its own and writes its settings).
shot="$top/build/screenshots/varnel.png"
mkdir -p "$(dirname "$shot")"
rm -f "$shot"
echo "Starting Varnel under Xvfb (no display here)..."
if xvfb-run -a -s "-screen 0 1024x768x24" bash scripts/xvfb-window.sh "$exe" "$probe_exe" "$shot" 'Поиск файлов в архивах'; then
  echo "No display: Varnel ran under Xvfb; screenshot saved to $shot"
else
  echo "Varnel did not show its window; screenshot of what the screen showed: $shot" >&2
  exit 1
fi

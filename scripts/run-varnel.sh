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
cmake --build build/mingw --target Varnel -j"$(nproc)"
exe="$top/build/mingw/varnel/Varnel.exe"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec bash scripts/wine-run.sh "$exe"
fi

# No display: run it under Xvfb for a few seconds and keep a screenshot.
shot="$top/build/screenshots/varnel.png"
mkdir -p "$(dirname "$shot")"
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<INNER
set -u
# Without a window manager Wine draws the window frame and caption itself.
bash "$top/scripts/wine-run.sh" reg add 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
bash "$top/scripts/wine-run.sh" "$exe" &
pid=\$!
for i in \$(seq 1 60); do
  sleep 1
  xwininfo -root -tree 2>/dev/null | grep -q 'Поиск файлов в архивах' && break
done
sleep 2
import -window root "$shot"
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
bash "$top/scripts/wine-run.sh" reg delete 'HKCU\\Software\\Wine\\X11 Driver' /v Managed /f >/dev/null 2>&1
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$inner"
echo "No display: Varnel ran under Xvfb; screenshot saved to $shot"

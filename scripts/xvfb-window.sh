#!/usr/bin/env bash
# Runs one of the programs on an X server without a screen (call it under
# xvfb-run): starts a window manager and the program, waits for its main
# window (a caption matching TITLE), optionally presses Enter and waits for the
# status bar to say the search has ended, keeps a screenshot of the screen and
# closes the program as its close box would, so that it ends on its own and
# writes its settings. Exits 0 when every step was seen.
#
# usage: xvfb-window.sh EXE PROBE_EXE SHOT TITLE [search]
set -u
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$1 probe_exe=$2 shot=$3 title=$4 action=${5:-}
name=$(basename "$exe" .exe)
probe() { bash "$top/scripts/wine-run.sh" "$probe_exe" "$@" 2>/dev/null; }
openbox >/dev/null 2>&1 &
wm=$!
bash "$top/scripts/wine-run.sh" "$exe" >/dev/null 2>&1 &
pid=$!
status=0
main=""
# The first start also makes the Wine prefix: allow it minutes.
for _ in $(seq 1 600); do
  main=$(probe windows | awk -F'\t' -v t="$title" '$3 == "LvForm" && $10 ~ t { print $1; exit }')
  [ -n "$main" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$main" ]; then
  echo "$name's window did not appear." >&2
  status=1
elif [ "$action" = search ]; then
  bar=$(probe tree "$main" | awk -F'\t' '$3 == "msctls_statusbar32" { print $1; exit }')
  xdotool key --clearmodifiers Return
  ended=""
  for _ in $(seq 1 600); do
    if probe panels "$bar" | grep -q '^Поиск завершен'; then ended=1; break; fi
    sleep 0.5
  done
  [ -n "$ended" ] || { echo "The search did not end." >&2; status=1; }
fi
import -window root "$shot"
[ -n "$main" ] && probe close "$main"
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status

#!/usr/bin/env bash
# Runs a Windows program under Wine the way a Russian Windows would: ANSI code
# page 1251, OEM code page 866. Uses a project-local prefix made on first use.
set -u
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${LORVEX_WINEPREFIX:-$top/.wine}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
export LC_ALL=ru_RU.UTF-8
if [ ! -f "$WINEPREFIX/.lorvex-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.lorvex-ready" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.lorvex-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine's own fonts ("MS Sans Serif" with its Cyrillic face, Marlett for the
# caption buttons) go where this Wine looks for them: the prefix's Fonts folder.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$WINEPREFIX/.lorvex-fonts" ] && [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
  cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null
  touch "$WINEPREFIX/.lorvex-fonts"
fi
exec wine "$@"

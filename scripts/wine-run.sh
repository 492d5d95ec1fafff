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
exec wine "$@"

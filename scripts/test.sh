#!/usr/bin/env bash
# Sets up the machine, builds both toolchains and runs every test; then
# builds the two downloads and checks them under Wine.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh
jobs=$(nproc)
# Compiler cache: a second run (or another clone of the project) rebuilds only
# what changed. Paths are taken relative to the project, so clones share it.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build/native -j"$jobs"
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" "${launcher[@]}" >/dev/null
cmake --build build/mingw -j"$jobs"

status=0
# No ANSI file calls in the core, the command line and their tests.
echo "== ANSI file calls =="
bash scripts/ansi-calls.sh $(cat scripts/ansi-calls.dirs) || status=1
echo "== native tests =="
ctest --test-dir build/native --output-on-failure -j"$jobs" || status=1
echo "== Windows tests under Wine =="
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/mingw --output-on-failure || status=1
echo "== the downloads, installed and unpacked under Wine =="
if bash scripts/package.sh; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash tests/package/check_packages.sh || status=1
else
  status=1
fi
exit $status

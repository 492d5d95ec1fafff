#!/usr/bin/env bash
# Builds the Release programs for Windows and writes the two downloads into
# dist/: the portable Lorvex-<version>-win64.zip and the per-user installer
# Lorvex-<version>-setup.exe. Prints their paths and sizes.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh

build="$top/build/release"
log="$build/package.log"
mkdir -p "$build"
: >"$log"
run() {  # run "what" command...: the command's output goes to the log
  local what=$1
  shift
  echo "package: $what"
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "package: FAILED: $what (details in $log)" >&2
    exit 1
  fi
}

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Release at -O2, the optimisation the Windows test suite runs (GCC 12 also
# warns falsely about string copies at -O3).
run "configuring the Release build" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DLORVEX_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" "${launcher[@]}"
run "building Lorvex.exe, Varnel.exe and lorvex-cli.exe" \
  cmake --build "$build" --target Lorvex Varnel lorvex-cli -j"$(nproc)"

version=$(cat "$build/version.txt")
name="Lorvex-$version"
stage="$build/stage/$name"
rm -rf "$build/stage"
mkdir -p "$stage"
for exe in lorvex/Lorvex.exe varnel/Varnel.exe cli/lorvex-cli.exe; do
  x86_64-w64-mingw32-strip -o "$stage/$(basename "$exe")" "$build/$exe"
done
cp "$build/lorvex/Lorvex.html" "$stage/Lorvex.html"
# The texts as Windows' Notepad reads them best: UTF-8 with a BOM, CR LF.
for text in ReadMe.txt License.txt; do
  { printf '\xef\xbb\xbf'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "packaging/$text"; } >"$stage/$text"
done

mkdir -p dist
zip="$top/dist/$name-win64.zip"
setup="$top/dist/$name-setup.exe"
rm -f "$zip" "$setup"
run "writing $(basename "$zip")" bash -c 'cd "$1" && zip -q -r -X -9 "$2" "$3"' _ "$build/stage" "$zip" "$name"
IFS=. read -r major minor _ <<<"$version"
run "writing $(basename "$setup")" makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DVERSION4=$major.${minor:-0}.0.0" "-DSTAGE=$stage" "-DSOURCE=$top" \
  "-DOUTFILE=$setup" packaging/lorvex.nsi

for f in "$zip" "$setup"; do
  printf 'package: %s  %s bytes\n' "dist/$(basename "$f")" "$(stat -c %s "$f")"
done

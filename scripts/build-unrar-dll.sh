#!/usr/bin/env bash
# Builds the RAR extraction library the Windows tests load, "unrar3.dll", from
# the portable UnRAR source (never copied into the project):
#   scripts/build-unrar-dll.sh <unrar source folder> <output dll> [jobs]
# 64-bit mingw-w64, the library's documented entry points exported by name.
set -euo pipefail
src=$1
out=$2
jobs=${3:-2}
cxx=${CXX_MINGW:-x86_64-w64-mingw32-g++-posix}
if [ ! -f "$src/dll.cpp" ]; then
  echo "build-unrar-dll: no UnRAR source in $src" >&2
  exit 1
fi
work="$(dirname "$out")/unrar-objects"
mkdir -p "$work/include"
# The source names three system headers in mixed case; mingw-w64 ships them
# in lower case.
for h in PowrProf.h:powrprof.h Sddl.h:sddl.h Wbemidl.h:wbemidl.h; do
  echo "#include <${h#*:}>" >"$work/include/${h%%:*}"
done
# The objects of the library: the makefile's lists, without the console
# program's main, plus the Windows-only parts.
objects=$(sed -n '/^OBJECTS=/,/^$/p; /^LIB_OBJ=/p' "$src/makefile" |
  sed 's/^[A-Z_]*=//; s/\\//g' | tr ' \t' '\n\n' | grep '\.o$' | sed 's/\.o$//' |
  grep -vx rar | sort -u)
objects="$objects isnt motw"
flags=(-std=c++14 -O2 -w -DRARDLL -DSILENT -DUNRAR -D_WIN_ALL -I"$work/include")
export cxx src work
printf '%s\n' $objects | xargs -P "$jobs" -I{} sh -c \
  'if [ ! "$work/{}.o" -nt "$src/{}.cpp" ]; then "$cxx" '"${flags[*]}"' -c "$src/{}.cpp" -o "$work/{}.o"; fi'
"$cxx" -shared -static -o "$out" $(printf "$work/%s.o " $objects) "$src/dll.def" \
  -lole32 -loleaut32 -lwbemuuid -lpowrprof -lshlwapi -luuid
echo "build-unrar-dll: $out"

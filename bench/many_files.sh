#!/usr/bin/env bash
# Per-file cost of the folder search against ripgrep: builds lorvex-cli
# (release) and runs bench/many_files.py. Extra arguments go to the script
# (--files, --kb, --runs, --dir).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
python3 "$top/bench/many_files.py" "$top/build/bench/cli/lorvex-cli" "$@"

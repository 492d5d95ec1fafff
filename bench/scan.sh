#!/usr/bin/env bash
# Content matcher against ripgrep and grep: builds lorvex-cli (release) and
# runs bench/scan_bench.py. Extra arguments go to the script (--mb, --runs).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLORVEX_TESTS=OFF >/dev/null
cmake --build "$top/build/bench" --target lorvex-cli >/dev/null
python3 "$top/bench/scan_bench.py" "$top/build/bench/cli/lorvex-cli" "$@"

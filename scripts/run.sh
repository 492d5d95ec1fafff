#!/usr/bin/env bash
# Sets up the machine and builds; prints what lorvex-cli finds for "кот" in
# the sample folder (all five code pages at once), then starts Varnel: on the
# user's display, or under Xvfb with a screenshot when there is none.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$(nproc)" --target lorvex-cli >/dev/null
echo "lorvex-cli scan --query 'кот' samples/*  (file, code page of the match)"
build/native/cli/lorvex-cli scan --query 'кот' --cp win,oem,koi,iso,uni samples/* || true
echo
echo "Starting Varnel..."
exec bash scripts/run-varnel.sh

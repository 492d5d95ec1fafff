#!/usr/bin/env bash
# Sets up the machine, builds, and runs lorvex-cli over the sample folder:
# a query for "кот" tried in all five code pages at once.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bash scripts/setup.sh
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$(nproc)" --target lorvex-cli >/dev/null
echo "lorvex-cli scan --query 'кот' samples/*  (file, code page of the match)"
build/native/cli/lorvex-cli scan --query 'кот' --cp win,oem,koi,iso,uni samples/*

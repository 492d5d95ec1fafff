#!/usr/bin/env bash
# Sets up the machine, builds Lorvex and starts it with the sample folder
# chosen and "кот" in the query box: on the user's display, or under Xvfb
# (where the search is started and a screenshot taken) when there is none.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exec bash "$top/scripts/run-lorvex.sh"

#!/usr/bin/env bash
# The long soak: installs a 1,000-file package 200 times in a row into fresh
# folders through the engine under Wine, compares every file, and checks that
# handles and memory at the end are no higher than after the first few runs.
# The test run does a short one (10 installations).
#   scripts/soak.sh [INSTALLATIONS=200] [FILES=1000]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
B=${SETUP_BUILD_DIR:-build}
cmake -S . -B "$B/win64" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$B/win64" -j "$(nproc)" --target setup_soak regfixture
source "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
wine "$B/win64/bin/setup_soak.exe" "${1:-200}" "${2:-1000}" </dev/null

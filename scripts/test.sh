#!/usr/bin/env bash
# Runs every test: the native unit tests, then the Windows tests under Wine
# with a display and a wineserver of their own, stopped again at the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/build.sh" || { echo "build failed"; exit 1; }

status=0
(cd build/native && ctest --output-on-failure) || status=1

source "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
(cd build/win64 && ctest --output-on-failure) || status=1
exit $status

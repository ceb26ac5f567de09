#!/usr/bin/env bash
# Runs every test: the native unit tests, then the Windows tests under Wine
# with a display and a wineserver of their own, stopped again at the end.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
B=${SETUP_BUILD_DIR:-build}
"$root/scripts/build.sh" || { echo "build failed"; exit 1; }

status=0
(cd "$B/native" && ctest --output-on-failure) || status=1

source "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
(cd "$B/win64" && ctest --output-on-failure) || status=1
exit $status

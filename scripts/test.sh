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

# The native tests and the builder again, under AddressSanitizer and UndefinedBehaviorSanitizer.
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
{ cmake -S . -B "$B/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
        -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null && cmake --build "$B/sanitize" -j "$(nproc)" &&
  (cd "$B/sanitize" && ctest --output-on-failure); } || status=1
# Every fuzz target once over its seeds and regression inputs (clang's libFuzzer).
{ cmake -S fuzz -B "$B/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null &&
  cmake --build "$B/fuzz" -j "$(nproc)" && (cd "$B/fuzz" && ctest --output-on-failure); } || status=1

source "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start
(cd "$B/win64" && ctest --output-on-failure) || status=1
exit $status

#!/usr/bin/env bash
# The extraction benchmark in one go: installs what it needs (nsis, time),
# builds the release x86_64 harnesses and the native payload tools, starts a
# Wine session of its own and runs bench/bench.py, which prints the results
# and writes docs/benchmarks.md. Arguments go to bench.py (--rounds N,
# --scale F for a quicker run with smaller payloads, --doc - to write no page).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export SETUP_BUILD_DIR=${SETUP_BUILD_DIR:-build}
B=$SETUP_BUILD_DIR

missing=()
for p in nsis time python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=2
cmake -S . -B "$B/bench-native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSETUP_BUILD_TESTS=OFF >/dev/null
cmake --build "$B/bench-native" -j $jobs --target setuppkg bench_payload
cmake -S . -B "$B/bench-win64" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DSETUP_BUILD_TESTS=OFF >/dev/null
cmake --build "$B/bench-win64" -j $jobs --target bench_engine bench_limit setupcli
cmake -S . -B "$B/bench-win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=MinSizeRel -DSETUP_BUILD_TESTS=OFF >/dev/null

# The size row: the installer itself once it exists, else the engine's console front end.
program=setupcli
if cmake --build "$B/bench-win32" --target help | grep -q '^Setup:'; then
    if cmake --build "$B/bench-win32" -j $jobs --target Setup >/dev/null 2>&1 &&
       cmake --build "$B/bench-win64" -j $jobs --target Setup >/dev/null 2>&1; then
        program=Setup
    else
        echo "Setup does not build here: the size row shows setupcli instead"
    fi
fi
cmake --build "$B/bench-win32" -j $jobs --target setupcli
mkdir -p "$B/bench/stripped"
i686-w64-mingw32-strip -o "$B/bench/stripped/$program-i686.exe" "$B/bench-win32/bin/$program.exe"
x86_64-w64-mingw32-strip -o "$B/bench/stripped/$program-x86_64.exe" "$B/bench-win64/bin/$program.exe"
sizes="$program.exe i686 (MinSizeRel)=$B/bench/stripped/$program-i686.exe"
sizes+=",$program.exe x86_64 (Release)=$B/bench/stripped/$program-x86_64.exe"

source "$root/scripts/wine-session.sh"
trap wine_session_stop EXIT
wine_session_start || true  # a non-zero status of Wine's own start-up is no reason to stop
python3 "$root/bench/bench.py" --build-dir "$B" --sizes "$sizes" "$@"

#!/usr/bin/env bash
# Builds the native tools and tests, the 64-bit Windows build the tests run
# and the 32-bit Windows build a vendor ships. Extra arguments go to cmake's
# configure step of the Windows builds (e.g. -DSETUP_RESOURCES_DIR=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
B=${SETUP_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$B/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$B/native" -j "$jobs"
cmake -S . -B "$B/win64" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$B/win64" -j "$jobs"
cmake -S . -B "$B/win32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
      -DCMAKE_BUILD_TYPE=MinSizeRel -DSETUP_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$B/win32" -j "$jobs"

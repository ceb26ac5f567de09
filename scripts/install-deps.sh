#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
packages=(cmake ninja-build make g++ mingw-w64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          libz-mingw-w64-dev zlib1g-dev googletest wine wine64 xvfb xauth xdotool imagemagick
          fonts-liberation fonts-dejavu-core clang x11-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

#!/usr/bin/env bash
# Sets everything up and runs the product: installs the Debian packages,
# builds, makes the sample product with the package builder, and installs it
# through the engine under Wine into a fresh folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh

out=$root/out/sample
rm -rf "$out"
mkdir -p "$out/installer"
build/native/setuppkg build samples/product/manifest.txt "$out/installer"
build/native/setuppkg verify "$out/installer"
cp build/win32/bin/setupcli.exe "$out/installer/" 2>/dev/null || true

source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start
dest="$out/installed"
mkdir -p "$dest"
wine build/win64/bin/setupcli.exe "$(winepath -w "$out/installer")" "$(winepath -w "$dest")/Ukazka"
echo "Installed files:"
find "$dest" -type f | sort

#!/usr/bin/env bash
# Sets everything up and runs the product: installs the Debian packages,
# builds, makes the sample product with the package builder, lays out a ready
# installer folder and runs the wizard under Wine. With a display (DISPLAY
# set) the wizard opens there for you to click through; without one it runs
# inside Xvfb, clicks through one installation and writes a screenshot of
# every page and dialog to out/screens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
scripts/build.sh

out=$root/out
installer=$out/installer
rm -rf "$installer"
mkdir -p "$installer"
build/native/setuppkg build samples/product/manifest.txt "$installer"
build/native/setuppkg verify "$installer"
# This machine runs 64-bit code only; build/win32/bin/Setup.exe is the 32-bit build a vendor ships.
cp build/win64/bin/Setup.exe "$installer/"
# Stand-ins for the database component installers: they only record that they ran.
cp build/win64/bin/component_standin.exe "$installer/MDAC_TYP.EXE"
cp build/win64/bin/component_standin.exe "$installer/JETSP3E.EXE"
echo "Installer folder: $installer"

if [ -n "${DISPLAY:-}" ]; then
    export SETUP_USE_DISPLAY=1
fi
source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start

if [ "${SETUP_USE_DISPLAY:-0}" = 1 ]; then
    (cd "$installer" && wine Setup.exe)
    exit 0
fi

# No display: one installation clicked through inside Xvfb, with screenshots.
export SHOTS=$out/screens
rm -rf "$SHOTS"
source tests/win/e2e/drive.sh
trace=$out/dialogs.txt
rm -f "$trace" && : > "$trace"
dest="$WINEPREFIX/drive_c/Ukázkový doplněk"
rm -rf "$dest"
start_setup "$installer" SETUP_UI_TRACE="$(wine_path "$trace")" SETUP_TEST_CHILDLOG="$(wine_path "$out/children.txt")"
shot 1-welcome
click $NEXT_X $BUTTON_Y; shot 2-licence
click $((131 + 32 + 20)) $((35 + 247 + 5)); shot 3-licence-agreed
click $NEXT_X $BUTTON_Y; shot 4-destination
click $NEXT_X $BUTTON_Y
wait_for "$trace" "Adresář neexistuje"; shot 5-create-folder-question
dialog_button 78
wait_for "$trace" "Aplikace byla" 60; shot 6-installed
dialog_button 132; shot 7-finish
click $FINISH_X $BUTTON_Y
wait_exit 15 || stop_setup
echo "Dialogs shown:"; cat "$trace"
echo "Installed into $dest:"; find "$dest" -type f | sort
echo "Screenshots: $SHOTS"

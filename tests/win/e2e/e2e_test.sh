#!/usr/bin/env bash
# End to end: the real Setup.exe under Wine and Xvfb, driven with real clicks
# and keys, checked by the files it installs, its shortcuts, the registration
# mark, the component installers' log, the dialogs it showed and screenshots.
# Arguments: Setup.exe setuppkg.exe regfixture.dll component_standin.exe
set -u
SETUP_EXE=$1 SETUPPKG=$2 REGFIXTURE=$3 STANDIN=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/setup-e2e.XXXXXX")
export SHOTS=${SETUP_E2E_SHOTS:-$PWD/e2e-shots}
rm -rf "$SHOTS"
source "$here/drive.sh"
trap 'stop_setup; rm -rf "$work"' EXIT

passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok: $what"; else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
same() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'" >&2; return 1; }; }
near_white() { local v=$((16#${1:0:2})); [ "$v" -ge 240 ] || { echo "  expected near white, got $1" >&2; return 1; }; }
traced() { grep -qF -- "$2" "$1" || { echo "  not in trace: $2" >&2; cat "$1" >&2; return 1; }; }

drive_c=$WINEPREFIX/drive_c
mkdir -p "$work/src"
head -c 300000 /dev/urandom > "$work/src/app.exe"
printf 'Příručka\r\n' > "$work/src/readme.txt"
cp "$REGFIXTURE" "$work/src/lib.dll"

# make_installer NAME EXTRA_MANIFEST_LINES: an installer folder built by our builder.
make_installer() {
    local dir=$work/$1
    mkdir -p "$dir"
    { printf '%s' "$2"
      printf 'File=src/app.exe|app.exe|(AppPath)||0\nFile=src/readme.txt|čti mě.txt|(AppPath)|Dokumentace|0\n'
      printf 'File=src/lib.dll|lib.dll|(AppPath)||1\n'; } > "$work/$1.manifest"
    wine "$SETUPPKG" build "$(wine_path "$work/$1.manifest")" "$(wine_path "$dir")" >/dev/null 2>&1 </dev/null
    cp "$SETUP_EXE" "$dir/Setup.exe"
    cp "$STANDIN" "$dir/MDAC_TYP.EXE"
    cp "$STANDIN" "$dir/JETSP3E.EXE"
    echo "$dir"
}

trace=$work/trace.txt
childlog=$work/children.txt
regmark=$work/regmark.txt
ENVS=(SETUP_UI_TRACE="$(wine_path "$trace")" SETUP_TEST_CHILDLOG="$(wine_path "$childlog")"
      SETUP_TEST_REGMARK="$(wine_path "$regmark")")

# --- The happy path -------------------------------------------------------
title="Ukázka E2E"
dest=$drive_c/SetupE2E
rm -rf "$dest" "$trace"
inst=$(make_installer happy "AppTitle=$title
AppEXE=app.exe
ICON=1
MDAC=1
DEFAULTDIR=SetupE2E
")
start_setup "$inst" "${ENVS[@]}"
shot 01-welcome
check "top strip is black" same "$(pixel 01-welcome 300 10)" 000000
check "button strip is black" same "$(pixel 01-welcome 10 420)" 000000
check "button strip is 79 high" same "$(pixel 01-welcome 600 356)" 000000
check "left strip is grey" same "$(pixel 01-welcome 2 300)" 888888
# The gradient's first colour goes to GradientFill as 136 x 255 per channel,
# of which GDI keeps the high byte: 135.
check "page gradient starts grey" same "$(pixel 01-welcome 131 300)" 878787
check "page gradient ends near white" near_white "$(pixel 01-welcome 642 300)"
check "top strip is 35 high" same "$(pixel 01-welcome 300 35)" "$(pixel 01-welcome 300 36)"

click $NEXT_X $BUTTON_Y
shot 02-licence
check "licence page: the memo's frame" same "$(pixel 02-licence $((131 + 12)) $((35 + 100)))" 000000
click $NEXT_X $BUTTON_Y        # disabled: stays
shot 02b-licence-next-disabled
check "Next is disabled until the box is ticked" same "$(pixel 02b-licence-next-disabled $((131 + 12)) $((35 + 100)))" 000000
click $((131 + 13 + 6)) $((35 + 247 + 6))   # the box: ticks it and enables Next
keys space                                   # unticks it without enabling or disabling Next
shot 02c-licence-space
click $NEXT_X $BUTTON_Y
shot 03-destination
check "Next stayed enabled after Space" same "$(pixel 03-destination $((131 + 12)) $((35 + 100)))" "$(pixel 03-destination $((131 + 12)) $((35 + 101)))"
click $PREV_X $BUTTON_Y
click $((131 + 32 + 20)) $((35 + 247 + 5))   # the label toggles the box
click $NEXT_X $BUTTON_Y
shot 03b-destination
click $NEXT_X $BUTTON_Y
wait_for "$trace" "Adresář neexistuje. Chcete jej vytvořit ?"
shot 04-create-question
dialog_button 78               # "Ano"
wait_for "$trace" "Aplikace byla úspěšně nainstalována." 60
shot 05-done
dialog_button 132              # "OK"
shot 06-finish
check "the progress bar's frame" same "$(pixel 06-finish $((131 + 34)) $((35 + 60 + 11)))" 000000
check "the progress bar full at the end" same "$(pixel 06-finish $((131 + 34 + 200)) $((35 + 60 + 11)))" "$(pixel 06-finish $((131 + 34 + 400)) $((35 + 60 + 11)))"
click $FINISH_X $BUTTON_Y
check "Finish ends the program" wait_exit 15
check "dialogs in order" same "$(grep '^dialog' "$trace" | cut -d'|' -f3)" "Adresář neexistuje. Chcete jej vytvořit ?
Aplikace byla úspěšně nainstalována."
check "program installed byte for byte" cmp -s "$work/src/app.exe" "$dest/app.exe"
check "subfolder file with a Czech name" cmp -s "$work/src/readme.txt" "$dest/Dokumentace/čti mě.txt"
check "library installed" cmp -s "$REGFIXTURE" "$dest/lib.dll"
check "library registered" test -s "$regmark"
check "desktop shortcut" test -n "$(find "$drive_c/users" -path '*Desktop*' -name "$title.lnk" 2>/dev/null)"
check "Programs menu shortcut" test -n "$(find "$drive_c" -path "*Programs/$title/$title.lnk" 2>/dev/null)"
check "MDAC installer ran" grep -qa 'M.D.A.C._.T.Y.P' "$childlog"
check "Jet installer ran" grep -qa 'J.E.T.S.P.3.E' "$childlog"
stop_setup

# --- Storno asks; "Storno" keeps the page, "OK" ends ---------------------------
rm -f "$trace"
inst=$(make_installer storno "AppTitle=Storno
")
start_setup "$inst" "${ENVS[@]}"
click $STORNO_X $BUTTON_Y
wait_for "$trace" "Opravdu chcete ukončit instalaci ?"
shot 07-storno-question
dialog_button 184              # "Storno"
sleep 0.5
check "Storno in the question keeps the wizard" kill -0 "$SETUP_PID"
click $STORNO_X $BUTTON_Y
sleep 0.8
dialog_button 78               # "OK"
check "OK ends the program" wait_exit 15
stop_setup

# --- A damaged package at start --------------------------------------------------
rm -f "$trace"
inst=$(make_installer damaged "AppTitle=Poškozený
")
head -c 100 "$inst/SETUP.PKG" > "$inst/cut" && mv "$inst/cut" "$inst/SETUP.PKG"
SETUP_NO_WINDOW=1 start_setup "$inst" "${ENVS[@]}"   # the message comes before the window
wait_for "$trace" "Instalační soubory jsou poškozeny"
shot 08-damaged
check "damaged-package message" traced "$trace" "dialog|Chyba|Instalační soubory jsou poškozeny,\r\nnelze pokračovat v instalaci.|16|0"
dialog_button 132
check "the program ends after OK" wait_exit 15
stop_setup

# --- POHODA wanted but missing, typed folder, "Ne" then "Ano" ----------------------
rm -f "$trace"
typed=$drive_c/SetupE2Etyped
rm -rf "$typed"
inst=$(make_installer typed "AppTitle=Pohoda doplněk
POHODADIR=1
ICON=0
")
start_setup "$inst" "${ENVS[@]}"
to_destination
shot 09-pohoda-empty
click $NEXT_X $BUTTON_Y
wait_for "$trace" "Je nutno zadat cílový adresář!"
shot 10-empty-destination
dialog_button 132
click $((131 + 17 + 100)) $((35 + 37 + 11))
xdotool type --delay 40 'C:\SetupE2Etyped'
sleep 0.3
shot 11-typed
click $NEXT_X $BUTTON_Y
wait_for "$trace" "Adresář neexistuje"
dialog_button 184              # "Ne"
sleep 0.5
check "Ne keeps the folder uncreated" test ! -e "$typed"
click $NEXT_X $BUTTON_Y
sleep 0.8
dialog_button 78               # "Ano"
wait_for "$trace" "Aplikace byla úspěšně nainstalována." 60
dialog_button 132
check "installed into the typed folder" cmp -s "$work/src/app.exe" "$typed/app.exe"
click $FINISH_X $BUTTON_Y
check "Finish ends the program" wait_exit 15
stop_setup

# --- A failed installation ----------------------------------------------------------
rm -f "$trace"
failed_dest=$drive_c/SetupE2Efailed
rm -rf "$failed_dest"
inst=$(make_installer failed "AppTitle=Selhání
DEFAULTDIR=SetupE2Efailed
ICON=0
")
sed -i 's/^\(File1=app.exe,(AppPath),,0,\)300000/\1300100/' "$inst/SETUP.LST"
start_setup "$inst" "${ENVS[@]}"
to_destination
click $NEXT_X $BUTTON_Y
wait_for "$trace" "Adresář neexistuje"
dialog_button 78
wait_for "$trace" "Nelze vytvořit cílový soubor" 60
shot 12-copy-failed
dialog_button 132
wait_for "$trace" "Aplikace nebyla nainstalována z důvodu kritické chyby."
shot 13-installation-failed
dialog_button 132
shot 14-failed-finish
click $FINISH_X $BUTTON_Y
check "after a failure only Finish is left, and it ends the program" wait_exit 15
stop_setup

echo
echo "screenshots: $SHOTS"
echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]

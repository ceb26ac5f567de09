# Sourced: drives the real Setup.exe under Wine with real X input (xdotool)
# and reads the screen back (ImageMagick). Needs DISPLAY and WINEPREFIX set
# and a running wineserver (scripts/wine-session.sh).

SHOTS=${SHOTS:-$PWD/shots}
mkdir -p "$SHOTS"
WX=0; WY=0; SETUP_PID=""

# wine_path UNIX_PATH -> the Windows path of it
wine_path() { winepath -w "$1" 2>/dev/null; }

# start_setup FOLDER [ENV=VALUE ...]: runs FOLDER/Setup.exe from that folder
# and waits for its 643 x 434 window.
start_setup() {
    local folder=$1; shift
    ( cd "$folder" && exec env "$@" wine Setup.exe >/dev/null 2>&1 </dev/null ) &
    SETUP_PID=$!
    # The window's place is fixed: centred on the screen.
    local screen
    screen=$(xdotool getdisplaygeometry 2>/dev/null || echo "1024 768")
    WX=$(( (${screen% *} - 643) / 2 )); WY=$(( (${screen#* } - 434) / 2 ))
    [ "${SETUP_NO_WINDOW:-0}" = 1 ] && { sleep 1; return 0; }
    local i wid geo
    for i in $(seq 150); do
        for wid in $(xdotool search --onlyvisible --name '^Setup$' 2>/dev/null); do
            geo=$(xdotool getwindowgeometry "$wid" 2>/dev/null)
            if echo "$geo" | grep -q 'Geometry: 643x434'; then
                WX=$(echo "$geo" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1/p')
                WY=$(echo "$geo" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\2/p')
                sleep 0.8   # the fade-in takes 52 ticks of 10 ms
                return 0
            fi
        done
        sleep 0.2
    done
    echo "the wizard window did not appear" >&2
    return 1
}

# click X Y: a left click at window coordinates.
click() {
    xdotool mousemove --sync $((WX + $1)) $((WY + $2)) click 1
    sleep 0.4
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

shot() { import -window root "$SHOTS/$1.png"; }

# pixel SHOT X Y: the colour at window coordinates of a screenshot, as RRGGBB.
pixel() { convert "$SHOTS/$1.png" -format "%[hex:p{$((WX + $2)),$((WY + $3))}]" info: | cut -c1-6; }

# wait_for FILE PATTERN [SECONDS]: until a line of FILE matches.
wait_for() {
    local i
    for i in $(seq $((${3:-20} * 5))); do
        grep -q -- "$2" "$1" 2>/dev/null && { sleep 0.4; return 0; }
        sleep 0.2
    done
    echo "timed out waiting for '$2' in $1" >&2
    return 1
}

# wait_exit [SECONDS]: until Setup.exe has ended.
wait_exit() {
    local i
    for i in $(seq $((${1:-15} * 5))); do
        kill -0 "$SETUP_PID" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}

stop_setup() {
    [ -n "$SETUP_PID" ] && kill "$SETUP_PID" 2>/dev/null
    wine taskkill /f /im Setup.exe >/dev/null 2>&1 </dev/null || true
    SETUP_PID=""
}

# Places of things on screen, from the window's layout.
NEXT_X=$((236 + 43)); PREV_X=$((135 + 43)); STORNO_X=$((336 + 43)); FINISH_X=$((437 + 43)); BUTTON_Y=$((355 + 9 + 11))
# The message dialog is centred over the window; its buttons sit 8 below the top of its bottom strip.
DLG_X=$(((643 - 367) / 2)); DLG_Y=$(((434 - 130) / 2)); DLG_BUTTON_Y=$((DLG_Y + 92 + 8 + 11))
# to_destination: from the welcome page over the licence (ticked by its label) to the destination page.
to_destination() {
    click $NEXT_X $BUTTON_Y
    click $((131 + 32 + 20)) $((35 + 247 + 5))
    click $NEXT_X $BUTTON_Y
}
dialog_button() { click $((DLG_X + $1 + 43)) $DLG_BUTTON_Y; }   # dialog_button LEFT_EDGE

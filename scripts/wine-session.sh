# Sourced by the scripts that run Windows programs: a Wine prefix of the
# project's own, a display, and a wineserver kept running for the session.
# Each started process is stopped by its own id at the end.

SETUP_ROOT=${SETUP_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
_setup_build=${SETUP_BUILD_DIR:-build}
case $_setup_build in /*) ;; *) _setup_build=$SETUP_ROOT/$_setup_build ;; esac
export WINEPREFIX=${WINEPREFIX:-$_setup_build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
export WINEARCH=win64

_setup_xvfb_pid=""

wine_session_start() {
    # A display of our own unless the caller wants the user's (SETUP_USE_DISPLAY=1).
    if [ "${SETUP_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
        local n
        for n in $(seq 91 140); do
            [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
            Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
            _setup_xvfb_pid=$!
            export DISPLAY=":$n"
            local i
            for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
            break
        done
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1 </dev/null
        wineserver -w
    fi
    wineserver -p >/dev/null 2>&1 </dev/null
    # Start Wine's own services now, detached from our output: started by the
    # first test they would inherit its pipes and keep ctest waiting.
    wine wineboot >/dev/null 2>&1 </dev/null
    # A wine64-only prefix lacks the 32-bit view's program-files folder that
    # 64-bit Windows has; the installer reads the registry as a 32-bit program.
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /reg:32 \
        >/dev/null 2>&1 </dev/null ||
        wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir /t REG_SZ \
            /d 'C:\Program Files (x86)' /reg:32 /f >/dev/null 2>&1 </dev/null
}

wine_session_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "$_setup_xvfb_pid" ]; then
        kill "$_setup_xvfb_pid" 2>/dev/null || true
        wait "$_setup_xvfb_pid" 2>/dev/null || true
        _setup_xvfb_pid=""
    fi
}

#!/usr/bin/env bash
# Maps a small file system of its own (a 4 MB tmpfs) as a Wine drive and runs
# the given test program's small-drive tests on it. Mounting needs root; without
# it the tests are reported as skipped (exit 77).
#   small_drive.sh TEST_EXE [gtest arguments]
set -u
exe=$1
shift
: "${WINEPREFIX:?the Wine session is not started}"
mnt=$(mktemp -d /tmp/setup-small-drive.XXXXXX)
if ! mount -t tmpfs -o size=4m,mode=0777 setup-small-drive "$mnt" 2>/dev/null; then
    rmdir "$mnt"
    echo "cannot mount a tmpfs here (root needed): small-drive tests skipped"
    exit 77
fi
letter=""
for l in r s t u v w x y; do
    if [ ! -e "$WINEPREFIX/dosdevices/$l:" ] && [ ! -L "$WINEPREFIX/dosdevices/$l:" ]; then letter=$l; break; fi
done
cleanup() {
    [ -n "$letter" ] && rm -f "$WINEPREFIX/dosdevices/$letter:"
    umount "$mnt" 2>/dev/null || umount -l "$mnt"
    rmdir "$mnt"
}
trap cleanup EXIT
if [ -z "$letter" ]; then
    echo "no free drive letter in $WINEPREFIX/dosdevices"
    exit 1
fi
ln -s "$mnt" "$WINEPREFIX/dosdevices/$letter:"
SETUP_TEST_SMALL_DRIVE="${letter^^}:" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-}" \
    wine "$exe" --gtest_filter='SmallDrive.*' "$@"

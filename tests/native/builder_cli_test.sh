#!/usr/bin/env bash
# The builder as a vendor runs it: build, verify, a damaged pair, a refused manifest.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; else echo "ok: $1"; fi; }

mkdir -p "$work/src"
printf 'program' > "$work/src/app.exe"
printf 'AppTitle=Ukázka\nAppEXE=app.exe\nFile=src/app.exe|app.exe|(AppPath)||0\n' > "$work/m.txt"

check "build succeeds" '"$tool" build "$work/m.txt" "$work/out" >/dev/null'
check "verify accepts the pair" '"$tool" verify "$work/out" >/dev/null'
check "list is CR LF" 'grep -q $'"'"'\r$'"'"' "$work/out/SETUP.LST"'
printf 'x' >> "$work/out/SETUP.PKG"
check "verify refuses a grown package" '! "$tool" verify "$work/out" 2>"$work/err" && grep -q "DATA1 is" "$work/err"'
printf 'File=src/none|n|(AppPath)||0\n' > "$work/bad.txt"
check "a missing source is refused" '! "$tool" build "$work/bad.txt" "$work/out2" 2>"$work/err" && grep -q "missing" "$work/err" && [ ! -e "$work/out2/SETUP.LST" ]'
check "usage errors exit 2" '"$tool" frobnicate >/dev/null 2>&1; [ $? -eq 2 ]'
exit $fail

#!/usr/bin/env bash
# Remakes the seed corpora from small pairs built by the project's own
# builder. The seeds are kept in the repository; run this only to change them.
#   fuzz/make_seeds.sh PATH/TO/setuppkg
set -euo pipefail
tool=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$here/corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{list,entry,package_stream,verify,manifest}

# Pairs: the sample product, a small text, and one whose package spans two input blocks.
"$tool" build "$here/../samples/product/manifest.txt" "$work/sample" >/dev/null
mkdir -p "$work/src"
printf 'hello, world\r\n' > "$work/src/a.txt"
head -c 70000 /dev/urandom > "$work/src/r.bin"
: > "$work/src/empty.dat"
printf 'AppTitle=Small\nFile=src/a.txt|a.txt|(AppPath)||0\nFile=src/empty.dat|e.dat|(WinPath)||0\n' > "$work/small.txt"
printf 'File=src/r.bin|r.bin|(AppPath)|sub|1\nFile=src/a.txt|a.txt|(WinSysPath)||0\n' > "$work/two.txt"
"$tool" build "$work/small.txt" "$work/small" >/dev/null
"$tool" build "$work/two.txt" "$work/two" >/dev/null

# list: real lists, and the line rules' corners.
cp "$work/sample/SETUP.LST" "$corpus/list/sample"
cp "$work/small/SETUP.LST" "$corpus/list/small"
tr -d '\r' < "$work/sample/SETUP.LST" > "$corpus/list/lf-only"
tr '\n' '\r' < "$work/small/SETUP.LST" | tr -s '\r' > "$corpus/list/cr-only"
printf 'AppTitle=A\r\n\x1aAppTitle=B\r\n' > "$corpus/list/ctrl-z"
printf 'MDAC=0\r\nMDAC=1\r\n File1=x\r\nfile1=y\r\nFile1=a,(AppPath),,0,1\r\nFile2=b,(AppPath),,0,2\r\nFile4=d,(AppPath),,0,4' > "$corpus/list/gaps"
printf 'File1=a,(AppPath),,0,12x\r\nFile2=b,2\r\n' > "$corpus/list/bad-size"

# entry: values of FileN.
n=0
for v in 'a.txt,(AppPath),,0,5' 'lib.dll,(AppPath),sub\deeper,1,$FF' 'x,5' 'a,b,c' 'a,b,c,d' ',,,,' \
         'a,b,c,1,2,3' '  -2147483648' '0x7fffffff' 'X80000000' '+12' '-$1' '2147483648' '0x' '' ' '; do
    n=$((n + 1))
    printf '%s' "$v" > "$corpus/entry/$n"
done

# package_stream: four steering bytes, then a package.
steer() { printf "$1"; cat "$2"; }
steer '\x00\x14\x28\x00' "$work/small/SETUP.PKG" > "$corpus/package_stream/small"
steer '\x04\x51\x07\x00' "$work/two/SETUP.PKG" > "$corpus/package_stream/two-blocks"
steer '\x01\x03\x05\x00' "$work/sample/SETUP.PKG" > "$corpus/package_stream/sample-bytewise"
head -c 30000 "$work/two/SETUP.PKG" | steer '\x03\xff\xff\x00' /dev/stdin > "$corpus/package_stream/cut"
steer '\x00\x02\x00\x00' <(printf 'no zlib here') > "$corpus/package_stream/not-zlib"

# verify: the list's length (two bytes, little-endian), the list, the package.
pair() {
    local list=$1 pkg=$2 size
    size=$(stat -c %s "$list")
    printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size >> 8)))"
    cat "$list" "$pkg"
}
pair "$work/small/SETUP.LST" "$work/small/SETUP.PKG" > "$corpus/verify/small"
pair "$work/sample/SETUP.LST" "$work/sample/SETUP.PKG" > "$corpus/verify/sample"
pair "$work/two/SETUP.LST" "$work/two/SETUP.PKG" > "$corpus/verify/two-blocks"
sed 's/DATA1=[0-9]*/DATA1=1/' "$work/small/SETUP.LST" > "$work/bad.lst"
pair "$work/bad.lst" "$work/small/SETUP.PKG" > "$corpus/verify/bad-data1"
{ cat "$work/small/SETUP.PKG"; printf 'tail'; } > "$work/tail.pkg"
pair "$work/small/SETUP.LST" "$work/tail.pkg" > "$corpus/verify/bytes-after"

# manifest: the sample, and a manifest of each refusal's neighbourhood.
cp "$here/../samples/product/manifest.txt" "$corpus/manifest/sample"
cp "$work/small.txt" "$corpus/manifest/small"
printf '\xef\xbb\xbfAppTitle=X\r\n# note\r\n\r\nFile=s|n\xc3\xa1zev.txt|(AppPath)|a\\b|1\r\n' > "$corpus/manifest/bom-crlf"
printf 'File=s|a,b|(AppPath)||0\nFile=s|x|(AppPath)|..|0\nFile=s|y|(Elsewhere)||0\nAppTitle=1\nAppTitle=2\n' > "$corpus/manifest/refused"
echo "seeds written to $corpus"

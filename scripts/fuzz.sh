#!/usr/bin/env bash
# Fuzzes each libFuzzer target for a set time (not part of CI; CI runs every
# target once over its seeds and regression inputs).
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     default: 60 s, every target
# New interesting inputs collect in $B/fuzz/work/TARGET; a crash, hang or
# memory blow-up is written to $B/fuzz/findings/TARGET/. Keep each one, once
# fixed, as fuzz/regressions/TARGET/<name> so CI replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
B=${SETUP_BUILD_DIR:-build}
seconds=${1:-60}
shift || true
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for f in fuzz/*_fuzz.cpp; do t=$(basename "$f" .cpp); targets+=("${t%_fuzz}"); done
fi

cmake -S fuzz -B "$B/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build "$B/fuzz" -j 2 >/dev/null

found=0
summary=()
for t in "${targets[@]}"; do
    work="$B/fuzz/work/$t" findings="$B/fuzz/findings/$t"
    mkdir -p "$work" "$findings" "fuzz/regressions/$t"
    log="$B/fuzz/$t.log"
    echo "== $t: ${seconds}s"
    # The first folder receives new inputs; the kept seeds and regressions are only read.
    "$B/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=70000 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work" "fuzz/corpus/$t" "fuzz/regressions/$t" >"$log" 2>&1 || true
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
    n=$(find "$findings" -type f | wc -l)
    found=$((found + n))
    summary+=("$(printf '%-15s %10s runs  coverage %5s  findings %s' "$t" "$runs" "$cov" "$n")")
    if [ "$n" -gt 0 ]; then
        grep -m1 -E 'ERROR|rule broken|deadly signal|timeout' "$log" || true
        find "$findings" -type f | sed 's/^/   /'
    fi
done
echo
printf '%s\n' "${summary[@]}"
[ "$found" -eq 0 ]

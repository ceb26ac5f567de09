#!/usr/bin/env bash
# Runs a fuzz target once over every input kept in the given folders (seeds
# and regression cases). Fails when the target fails on any of them, or when
# there is nothing to run: with no input files libFuzzer would start fuzzing.
set -uo pipefail
target=$1
shift
files=()
for dir in "$@"; do
    [ -d "$dir" ] || continue
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$dir" -type f ! -name '.*' -print0 | sort -z)
done
if [ ${#files[@]} -eq 0 ]; then
    echo "no inputs for $(basename "$target") in: $*"
    exit 1
fi
echo "$(basename "$target"): ${#files[@]} inputs"
exec "$target" -timeout=20 -rss_limit_mb=2048 "${files[@]}"

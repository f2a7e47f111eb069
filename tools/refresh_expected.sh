#!/usr/bin/env bash
# Rewrites the bench signatures (bench/signature*.txt, every depth each file lists) and the golden
# transcripts (tests/data/golden/*.out) from the engine as the build now searches.
#
#   tools/refresh_expected.sh [BUILD_DIR]     (default: build, configured with the tests)
#
# Only for a change that is meant to alter the search, and says so: the old and new figures then
# go on the change's issue. Never in a change that claims identical behaviour, whose proof is that
# these files pass untouched. Review `git diff` before committing what it wrote.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target kelo_bench golden_test >/dev/null

# One signature file: its comment lines kept, each listed depth measured afresh.
refresh_signature() {  # file, positions folder
    local file=$1 positions=$2 new depth line
    new=$(mktemp)
    grep '^#' "$file" >"$new" || true
    for depth in $(grep -v '^#' "$file" | awk '{print $1}'); do
        line=$("$build/bench/kelo_bench" --depth "$depth" --positions "$positions" --quiet |
            sed -n 's/^signature \([0-9]*\) checksum \([0-9a-f]*\) depth \([0-9]*\).*/\3 \1 \2/p')
        [ -n "$line" ] || { echo "no signature from kelo_bench at depth $depth" >&2; exit 1; }
        echo "$line" >>"$new"
    done
    mv "$new" "$file"
}

refresh_signature "$root/bench/signature.txt" "$root/bench/positions"
refresh_signature "$root/bench/signature-rules.txt" "$root/bench/positions-rules"
refresh_signature "$root/bench/signature-renju.txt" "$root/bench/positions-renju"
KELO_REWRITE_GOLDEN=1 "$build/tests/golden_test" >/dev/null
git -C "$root" diff --stat -- bench/signature.txt bench/signature-rules.txt \
    bench/signature-renju.txt tests/data/golden

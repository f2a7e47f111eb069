#!/usr/bin/env bash
# Rewrites the expected search results from the engine as the build now searches: the classic
# brain's bench signatures (bench/signature.txt, -rules, -renju; every depth each file lists) and
# golden transcripts (tests/data/golden/*.out), or with --plus the plus brain's instead
# (bench/signature-plus*.txt and tests/data/golden-plus/*.out).
#
#   tools/refresh_expected.sh [--plus] [BUILD_DIR]     (default: build, configured with the tests)
#
# Only for a change that is meant to alter that brain's search, and says so: the old and new
# figures then go on the change's issue. Never in a change that claims identical behaviour, whose
# proof is that these files pass untouched. Review `git diff` before committing what it wrote.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
brain=classic
if [ "${1:-}" = "--plus" ]; then
    brain=plus
    shift
fi
build=${1:-$root/build}

# One signature file: its comment lines kept, each listed depth measured afresh. The classic
# bench writes "signature N checksum C depth D ...", the plus bench the line itself.
refresh_signature() {  # bench program, file, positions folder
    local bench=$1 file=$2 positions=$3 new depth line
    new=$(mktemp)
    grep '^#' "$file" >"$new" || true
    for depth in $(grep -v '^#' "$file" | awk '{print $1}'); do
        line=$("$build/bench/$bench" --depth "$depth" --positions "$positions" --quiet |
            sed -n -e 's/^signature \([0-9]*\) checksum \([0-9a-f]*\) depth \([0-9]*\).*/\3 \1 \2/p' \
                -e 't' -e '/^[0-9]* [0-9]* [0-9a-f]*$/p')
        [ -n "$line" ] || { echo "no signature from $bench at depth $depth" >&2; exit 1; }
        echo "$line" >>"$new"
    done
    mv "$new" "$file"
}

if [ $brain = plus ]; then
    cmake --build "$build" --target kelo_plus_bench golden_test >/dev/null
    refresh_signature kelo_plus_bench "$root/bench/signature-plus.txt" "$root/bench/positions"
    refresh_signature kelo_plus_bench "$root/bench/signature-plus-renju.txt" \
        "$root/bench/positions-renju"
    refresh_signature kelo_plus_bench "$root/bench/signature-plus-caro.txt" \
        "$root/bench/positions-rules"
    KELO_REWRITE_GOLDEN=1 "$build/tests/golden_test" \
        --gtest_filter='Transcripts/PlusGoldenTranscript.*' >/dev/null
    git -C "$root" diff --stat -- bench/signature-plus.txt bench/signature-plus-renju.txt \
        bench/signature-plus-caro.txt tests/data/golden-plus
else
    cmake --build "$build" --target kelo_bench golden_test >/dev/null
    refresh_signature kelo_bench "$root/bench/signature.txt" "$root/bench/positions"
    refresh_signature kelo_bench "$root/bench/signature-rules.txt" "$root/bench/positions-rules"
    refresh_signature kelo_bench "$root/bench/signature-renju.txt" "$root/bench/positions-renju"
    KELO_REWRITE_GOLDEN=1 "$build/tests/golden_test" \
        --gtest_filter='Transcripts/GoldenTranscript.*' >/dev/null
    git -C "$root" diff --stat -- bench/signature.txt bench/signature-rules.txt \
        bench/signature-renju.txt tests/data/golden
fi

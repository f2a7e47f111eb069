#!/usr/bin/env bash
# Side-by-side speed of the working tree against the baseline engine on the same bench.
#
#   tools/compare_baseline.sh [--depth N] [--rounds R] [--callgrind] [--baseline REV]
#                             [--positions DIR] [--rule N]
#
# Builds the bench twice from this tree's bench/ sources: once against the baseline engine (the
# commit named in bench/BASELINE, exported with git archive; no tag needed) and once against the
# working tree. It then runs the two alternately R times, so that both see the same load, checks
# that they give the same signature, and prints per position the median milliseconds and the
# ratio, and the geometric mean of the ratios. The node counts are equal, so a time ratio is a
# nodes-per-second ratio.
# --callgrind adds instruction counts of one run of each (slow, but immune to machine load).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
depth=10
rounds=5
callgrind=0
baseline=$(head -n1 "$root/bench/BASELINE")
positions="$root/bench/positions"
rule_args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --depth) depth=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --callgrind) callgrind=1; shift ;;
    --baseline) baseline=$2; shift 2 ;;
    --positions) positions=$(cd "$2" && pwd); shift 2 ;;
    --rule) rule_args=(--rule "$2"); shift 2 ;;
    *) echo "usage: $0 [--depth N] [--rounds R] [--callgrind] [--baseline REV] [--positions DIR] [--rule N]" >&2; exit 2 ;;
    esac
done

if ! git -C "$root" cat-file -e "$baseline^{commit}" 2>/dev/null; then
    echo "baseline commit $baseline is not in this clone (a shallow one? git fetch --unshallow)" >&2
    exit 1
fi

work=${KELO_COMPARE_DIR:-/tmp/kelo-compare-$(id -u)}
jobs=${KELO_COMPARE_JOBS:-2}
mkdir -p "$work"

# The baseline engine with today's bench program and positions. git archive gives every file its
# commit's time, older than the objects of any baseline built before, so a build folder shared
# between baseline commits would link stale objects: each commit has source and build folders of
# its own.
baseline_hash=$(git -C "$root" rev-parse "$baseline^{commit}")
base_src="$work/base-src-$baseline_hash"
base_build="$work/base-build-$baseline_hash"
rm -rf "$base_src"
mkdir -p "$base_src"
git -C "$root" archive "$baseline_hash" | tar -x -C "$base_src"
rm -rf "$base_src/bench"
cp -r "$root/bench" "$base_src/bench"
grep -q 'add_subdirectory(bench)' "$base_src/CMakeLists.txt" ||
    printf '\nif(KELO_BENCH)\n  add_subdirectory(bench)\nendif()\n' >>"$base_src/CMakeLists.txt"

build() {  # source dir, build dir
    # A build folder left by a checkout elsewhere cannot be reused for this one.
    if [ -f "$2/CMakeCache.txt" ] &&
        ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$1" "$2/CMakeCache.txt"; then
        rm -rf "$2"
    fi
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DKELO_TESTS=OFF -DKELO_BENCH=ON >/dev/null
    cmake --build "$2" --target kelo_bench -j "$jobs" >/dev/null
}
build "$base_src" "$base_build"
build "$root" "$work/new-build"
base_bin="$base_build/bench/kelo_bench"
new_bin="$work/new-build/bench/kelo_bench"

echo "baseline $(git -C "$root" rev-parse --short "$baseline"), working tree $(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- . || echo '+changes'), depth $depth, $rounds rounds"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"

: >"$work/base.txt"
: >"$work/new.txt"
for r in $(seq 1 "$rounds"); do
    "$base_bin" --depth "$depth" --positions "$positions" "${rule_args[@]}" | sed "s/^/$r /" >>"$work/base.txt"
    "$new_bin" --depth "$depth" --positions "$positions" "${rule_args[@]}" | sed "s/^/$r /" >>"$work/new.txt"
done

base_sig=$(awk '$2 == "signature" {print $3, $5}' "$work/base.txt" | sort -u)
new_sig=$(awk '$2 == "signature" {print $3, $5}' "$work/new.txt" | sort -u)
if [ "$base_sig" != "$new_sig" ]; then
    echo "SIGNATURES DIFFER: baseline $base_sig, working tree $new_sig" >&2
    exit 1
fi
echo "signature (nodes, checksum): $new_sig"
base_counters=$(awk '$2 == "counters"' "$work/base.txt" | cut -d' ' -f2- | sort -u)
new_counters=$(awk '$2 == "counters"' "$work/new.txt" | cut -d' ' -f2- | sort -u)
if [ "$base_counters" != "$new_counters" ]; then
    echo "STATISTICS COUNTERS DIFFER: baseline $base_counters, working tree $new_counters" >&2
    exit 1
fi
echo "$new_counters"

# Per position: median of the rounds on each side, ratio, geometric mean over positions.
awk -v rounds="$rounds" '
    function median(list, n,    a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) {
            t = a[j]; a[j] = a[j - 1]; a[j - 1] = t
        }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    FNR == 1 { side++ }
    $2 == "position" || $2 == "signature" || $2 == "counters" || $2 == "total" { next }
    {
        name = $2
        if (!(name in seen)) { seen[name] = 1; order[++count] = name; nodes[name] = $4 }
        ms[side, name] = ms[side, name] " " $5
        roundMs[side, $1] += $5
    }
    END {
        printf "%-34s %10s %11s %11s %12s %12s %7s\n", "position", "nodes", "base ms", "new ms",
               "base nps", "new nps", "ratio"
        logSum = 0; baseTotal = 0; newTotal = 0; nodeTotal = 0
        for (i = 1; i <= count; i++) {
            name = order[i]
            b = median(ms[1, name]); n = median(ms[2, name])
            ratio = b / n
            logSum += log(ratio)
            baseTotal += b; newTotal += n; nodeTotal += nodes[name]
            printf "%-34s %10d %11.2f %11.2f %12.0f %12.0f %7.2f\n", name, nodes[name], b, n,
                   nodes[name] * 1000 / b, nodes[name] * 1000 / n, ratio
        }
        printf "%-34s %10d %11.2f %11.2f %12.0f %12.0f %7.2f\n", "total (sum of medians)",
               nodeTotal, baseTotal, newTotal, nodeTotal * 1000 / baseTotal,
               nodeTotal * 1000 / newTotal, baseTotal / newTotal
        printf "geometric mean of per-position ratios: %.2f\n", exp(logSum / count)
        printf "whole-run ratio per round:"
        for (r = 1; r <= rounds; r++) printf " %.2f", roundMs[1, r] / roundMs[2, r]
        printf "\n"
    }' "$work/base.txt" "$work/new.txt"

if [ "$callgrind" = 1 ]; then
    count_ir() {
        valgrind --tool=callgrind --callgrind-out-file="$work/$2.callgrind" "$1" --depth "$depth" \
            --positions "$positions" "${rule_args[@]}" --quiet >/dev/null 2>"$work/$2.valgrind"
        awk '/Collected/ {print $4}' "$work/$2.valgrind"
    }
    base_ir=$(count_ir "$base_bin" base)
    new_ir=$(count_ir "$new_bin" new)
    awk -v b="$base_ir" -v n="$new_ir" 'BEGIN {
        printf "instructions (callgrind): baseline %.0f, working tree %.0f, ratio %.2f\n", b, n, b / n }'
fi

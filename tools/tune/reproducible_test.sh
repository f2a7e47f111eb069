#!/bin/bash
# kelo-tune on a tiny seeded set: the same seed makes the same file, with one job or three, and
# the file it writes is one it reads back as start values.
set -euo pipefail
tune=$1
dir=$2
book=$(mktemp)
out=$(mktemp -d)
trap 'rm -rf "$book" "$out"' EXIT
printf '# two openings\n0,0, 1,0, 0,1\n\n-1,-1, 1,1, 0,2\n' > "$book"
args=(--start "$dir/hand-values.txt" --book "$book" --seed 7 --games 6 --nodes 3000 --iterations 200 --rounds 2)
"$tune" "${args[@]}" -j 1 --out "$out/one.txt"
"$tune" "${args[@]}" -j 3 --out "$out/three.txt"
cmp "$out/one.txt" "$out/three.txt"
grep -q '^line \(-\?[0-9]\+ \)\{9\}-\?[0-9]\+$' "$out/one.txt"
grep -q '^class \(-\?[0-9]\+ \)\{12\}-\?[0-9]\+$' "$out/one.txt"
"$tune" --start "$out/one.txt" --book "$book" --seed 7 --games 2 --nodes 1000 --iterations 10 \
    --out "$out/again.txt"

#!/usr/bin/env bash
# Time discipline, short version: a dozen turns at each time setting through the real binaries,
# and whole games under a match clock. Fails only beyond the 1 s that tournament managers allow;
# the full run (kelo-stress with its defaults) holds the engine to 50 ms and gives the figures in
# tools/stress/README.md.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-stress
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_TESTS=OFF -DKELO_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j2 --target kelo-stress kelo-match pbrain-kelo pbrain-kelo-plus
for binary in pbrain-kelo pbrain-kelo-plus; do
  echo "--- $binary"
  "$build/tools/stress/kelo-stress" --turns "${KELO_STRESS_TURNS:-12}" --tolerance 1000 \
    --binary "$build/$binary"
done

# Tournament clocks, 5 s / 120 s and 30 s / 180 s a game, scaled down: the plus brain against
# the classic one on two openings drawn from the seed, both colours. Every move within its turn and the clock, no
# other forfeit, and time left at every game's end.
status=0
for clock in "500 12000" "3000 18000"; do
  read -r turn match <<<"$clock"
  echo "--- timeout_turn $turn, timeout_match $match"
  out=$("$build/tools/match/kelo-match" "$build/pbrain-kelo-plus" "$build/pbrain-kelo" \
    --openings 2 --turn-ms "$turn" --match-ms "$match" -j 2)
  printf '%s\n' "$out" | tail -4
  if ! grep -q "^ends: five [0-9]*, foul 0, illegal 0, no move 0, crash 0, time 0, draw" <<<"$out"; then
    echo "a game ended by a forfeit"
    status=1
  fi
  least=$(sed -n 's/.*least time left at a game.s end A \([-0-9]*\) ms, B \([-0-9]*\) ms/\1 \2/p' <<<"$out")
  read -r a b <<<"$least"
  if [ -z "$a" ] || [ "$a" -le 0 ] || [ "$b" -le 0 ]; then
    echo "a game ended with no time left: $least"
    status=1
  fi
done
exit $status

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

# Tournament clocks, 5 s / 120 s and 30 s / 180 s a game, scaled down: the plus brain (A) against
# the classic one on two openings drawn from the seed, both colours. The plus brain forfeits no
# game (every move within its turn and its clock) and ends every game with time left; the
# classic brain's forfeits are shown: it keeps no reserve for very long games.
status=0
for clock in "500 12000" "3000 18000"; do
  read -r turn match <<<"$clock"
  echo "--- timeout_turn $turn, timeout_match $match"
  out=$("$build/tools/match/kelo-match" "$build/pbrain-kelo-plus" "$build/pbrain-kelo" \
    --openings 2 --turn-ms "$turn" --match-ms "$match" -j 2)
  printf '%s\n' "$out" | tail -4
  if grep -E "wins: A (took|ran|gave|ended|played)" <<<"$out"; then
    echo "pbrain-kelo-plus forfeited a game"
    status=1
  fi
  grep -E "wins: B (took|ran|gave|ended|played)" <<<"$out" || true
  least=$(sed -n 's/.*least time left at a game.s end A \([-0-9]*\) ms.*/\1/p' <<<"$out")
  if [ -z "$least" ] || [ "$least" -le 0 ]; then
    echo "pbrain-kelo-plus ended a game with no time left: ${least:-no figure}"
    status=1
  fi
done
exit $status

#!/usr/bin/env bash
# Time discipline, short version: a dozen turns at each time setting through the real binary.
# Fails only beyond the 1 s that tournament managers allow; the full run (kelo-stress with its
# defaults) holds the engine to 50 ms and gives the figures in tools/stress/README.md.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-stress
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_TESTS=OFF -DKELO_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j2 --target kelo-stress
"$build/tools/stress/kelo-stress" --turns "${KELO_STRESS_TURNS:-12}" --tolerance 1000

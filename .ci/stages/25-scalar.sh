#!/usr/bin/env bash
# The scalar code: every SSE2 site (the move re-scoring in position/, ScoresAbove in eval/) has a
# scalar twin for targets without SSE2. A -DKELO_SIMD=OFF build takes the twins on this machine
# too; the stage checks them against the bench signatures and the golden transcripts of both
# brains, and builds only what those need.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build-scalar
export CMAKE_BUILD_PARALLEL_LEVEL=2
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_SIMD=OFF -DKELO_STRESS=OFF \
  -DKELO_MATCH=OFF >/dev/null
cmake --build "$build" --target kelo_bench kelo_plus_bench golden_test pbrain-kelo
ctest --test-dir "$build" --output-on-failure --no-tests=error \
  -R '^(bench_signature|Transcripts/(Plus)?GoldenTranscript\.)'

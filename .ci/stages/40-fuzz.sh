#!/usr/bin/env bash
# Fuzzing: each libFuzzer target runs for a bounded time (KELO_FUZZ_SECONDS, default 60) from the
# checked-in seed corpus, under AddressSanitizer and UndefinedBehaviorSanitizer. Any crash,
# sanitizer report, failed check or input that hangs fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."

need=()
for pkg in clang libclang-rt-14-dev; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
fi

seconds="${KELO_FUZZ_SECONDS:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELO_FUZZ=ON -DKELO_SANITIZE=address,undefined -DKELO_BENCH=OFF -DKELO_STRESS=OFF
cmake --build "$build" -j2 --target fuzz_protocol fuzz_board

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in protocol board; do
  echo "--- fuzz_$target for ${seconds}s"
  mkdir -p "$scratch/$target"
  extra=()
  [ -f "tests/fuzz/$target.dict" ] && extra+=(-dict="tests/fuzz/$target.dict")
  # The think thread's events live as long as the process: no leak checks across its inputs.
  [ "$target" = protocol ] && extra+=(-detect_leaks=0)
  # New inputs go to the scratch corpus; the checked-in seeds stay as they are.
  if ! "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$scratch/" "${extra[@]}" \
      "$scratch/$target" "tests/fuzz/corpus/$target" >"$scratch/$target.log" 2>&1; then
    tail -n 80 "$scratch/$target.log"
    for f in "$scratch"/crash-* "$scratch"/timeout-* "$scratch"/oom-* "$scratch"/leak-*; do
      [ -e "$f" ] || continue
      echo "reproducer $f (base64):"
      base64 "$f"
    done
    echo "fuzz_$target FAILED"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/$target.log"
done

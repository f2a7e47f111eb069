#!/usr/bin/env bash
# Sanitizers: every test under AddressSanitizer + UndefinedBehaviorSanitizer, then again under
# ThreadSanitizer (the protocol tests drive a TSan-built binary through pipes; the in-process tests
# run the think thread beside the test's own). A report fails the stage even when its test passed:
# ASan and TSan also write theirs to files, and every test's output is searched for the rest.
# Protocol deadlines stretch with KELO_TEST_TIME_SCALE.
set -euo pipefail
cd "$(dirname "$0")/../.."

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
status=0

run_suite() {  # name, sanitizers, deadline scale
  local name=$1 sanitizers=$2 scale=$3
  echo "--- $name: build"
  cmake -S . -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELO_SANITIZE="$sanitizers" -DKELO_BENCH=OFF -DKELO_STRESS=OFF >/dev/null
  cmake --build "build-$name" -j2
  echo "--- $name: tests (deadlines x$scale)"
  KELO_TEST_TIME_SCALE=$scale ctest --test-dir "build-$name" --output-on-failure -j2 \
    --output-junit "$reports/$name.xml" || status=1
  if grep -E -n 'runtime error:|ERROR: (Address|Leak)Sanitizer|WARNING: ThreadSanitizer' \
      "$reports/$name.xml"; then
    echo "$name: sanitizer report in the test output (see above)"
    status=1
  fi
  rm -f "$reports/$name.xml"
}

export ASAN_OPTIONS="log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan"

run_suite asan address,undefined 6
run_suite tsan thread 10

for report in "$reports"/*; do
  [ -e "$report" ] || continue
  echo "=== sanitizer report $(basename "$report")"
  cat "$report"
  status=1
done
[ $status -eq 0 ] && echo "sanitizers: clean"
exit $status

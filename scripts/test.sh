#!/usr/bin/env bash
# test.sh -- sets up, builds and runs the whole test suite on a headless GL context, then the
# whole show under AddressSanitizer and UndefinedBehaviorSanitizer (scripts/asan-show.sh).
# The last line is "N passed, N failed" over both; any failure makes the exit status non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export SDL_VIDEODRIVER=offscreen DEMO_DOVE_SOUND=dummy

log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest_status=0
# pipefail: the pipeline fails when ctest does.
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee "$log" || ctest_status=$?

asan_status=0
bash scripts/asan-show.sh || asan_status=$?

# "NN% tests passed, F tests failed out of T" from CTest, plus the sanitizer run as one test.
summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1 || true)
if [ -n "$summary" ]; then
  ctest_failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<< "$summary")
  ctest_total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<< "$summary")
else
  ctest_failed=1
  ctest_total=1
fi
[ "$ctest_status" -eq 0 ] || [ "$ctest_failed" -gt 0 ] || ctest_failed=1
passed=$((ctest_total - ctest_failed))
failed=$ctest_failed
if [ "$asan_status" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

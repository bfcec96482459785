#!/usr/bin/env bash
# asan-show.sh -- the whole show drawn by the capture tool built with AddressSanitizer and
# UndefinedBehaviorSanitizer, at a few frames per second so every one of the 87 entries is
# drawn; fails on any sanitizer report. Needs the normal build's run folder (build/run).
#   ASAN_SHOW_FPS   frames per second of show time (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fps=${ASAN_SHOW_FPS:-3}

if [ ! -d build/run ]; then
  echo "asan-show: build/run is missing; build the show first (scripts/build.sh)" >&2
  exit 1
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOVE_SANITIZE=ON -DDOVE_TESTS=OFF -DDOVE_CONTENT=OFF >/dev/null
cmake --build build-asan -j2 --target capture >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/asan-show-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Leaks inside the GL driver, SDL and the font libraries are theirs, not the show's.
cat > "$work/lsan.supp" <<'SUPP'
leak:libGLX_mesa
leak:libGL.so
leak:libGLdispatch
leak:libgallium
leak:swrast_dri
leak:libLLVM
leak:libSDL2
leak:libfontconfig
leak:libdbus
leak:libX11
SUPP

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

echo "asan-show: the whole show at $fps fps under AddressSanitizer and UndefinedBehaviorSanitizer"
status=0
"$root/build-asan/tools/capture/capture" --run-dir "$root/build/run" --fps "$fps" \
  --frames "$work/frames" --figures "$work/figures.csv" 2> >(tee "$work/stderr.log" >&2) || status=$?
wait

failed=0
if [ "$status" -ne 0 ]; then
  echo "asan-show: the capture tool exited with status $status" >&2
  failed=1
fi
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/stderr.log"; then
  echo "asan-show: sanitizer report (above)" >&2
  failed=1
fi
# Every entry drawn at least once: column 5 of the figures is the frame count.
if [ -f "$work/figures.csv" ]; then
  unseen=$(awk -F, 'NR > 1 && $5 == 0 { printf "%s ", $1 }' "$work/figures.csv")
  rows=$(($(wc -l < "$work/figures.csv") - 1))
  if [ "$rows" -ne 87 ] || [ -n "$unseen" ]; then
    echo "asan-show: entries never drawn: ${unseen:-(figures have $rows rows)}" >&2
    failed=1
  fi
else
  failed=1
fi
frames=$(find "$work/frames" -name 'frame_*.png' 2>/dev/null | wc -l)
if [ "$failed" -ne 0 ]; then
  echo "asan-show: FAILED ($frames frames written)"
  exit 1
fi
echo "asan-show: passed ($frames frames, all 87 entries drawn, no sanitizer report)"

#!/usr/bin/env bash
# run.sh -- builds the BMP reader's fuzz target with clang's libFuzzer (ASan + UBSan) and runs it on one core.
#
# Usage: tools/fuzz_bmp/run.sh [seconds, default 600]. Work folder: build-fuzz/
# (the growing corpus, the log fuzz-0.log, and crash-* files for anything found).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-600}"
out="$root/build-fuzz"
mkdir -p "$out/corpus" "$out/start" "$out/crashes"

clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$root/tools/fuzz_bmp/fuzz_bmp.cpp" "$root/image/bmp.cpp" -o "$out/fuzz_bmp"
clang++-14 -std=c++20 -O1 -I"$root/tests" "$root/tools/fuzz_bmp/make_corpus.cpp" -o "$out/make_corpus"
"$out/make_corpus" "$out/start"

cd "$out"
./fuzz_bmp -jobs=1 -workers=1 -max_len=4096 -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$out/crashes/" corpus start

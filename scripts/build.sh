#!/usr/bin/env bash
# build.sh -- configures and builds the engine, the show, the tools, the tests and the content in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"

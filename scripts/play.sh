#!/usr/bin/env bash
# play.sh -- sets up, builds and plays the show from its run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build/run
exec ./demo_dove

#!/usr/bin/env bash
# scene-times.sh -- runs the whole show at 60 fps in the capture tool and prints, per scene, the
# median and 90th percentile of the frame time: wall clock, and the CPU of the frame's critical path
# (main thread + busiest rasteriser thread), the figure that holds on a loaded machine.
#
#   bash scripts/scene-times.sh [BUILD_DIR] [extra capture options, e.g. --start 200 --end 230 --size 1440x1080]
#
# The per-entry CSV is kept as BUILD_DIR/scene-times.csv, or where an extra --figures FILE says.
set -euo pipefail
build=${1:-build}
shift || true
capture="$build/tools/capture/capture"
if [ ! -x "$capture" ]; then
    echo "scene-times: no $capture; build first (scripts/build.sh)" >&2
    exit 2
fi
SDL_VIDEODRIVER=offscreen DEMO_DOVE_SOUND=dummy \
    "$capture" --run-dir "$build/run" --fps 60 --figures "$build/scene-times.csv" "$@"

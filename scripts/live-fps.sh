#!/usr/bin/env bash
# live-fps.sh -- plays chosen entries live in author mode on an Xvfb display with a window manager and
# prints, per entry and its scene, the frames per second and the frame time (median, 90th percentile)
# measured from the show's own buffer swaps.
#
#   scripts/live-fps.sh [--build DIR] [--show EXE] [--size WxH] [--seconds S] [--no-sound]
#                       [--keep] [-- SHOW-ARGS...] [ENTRY...]
#
# Starts Xvfb at --size (default 1920x1080, 24-bit) on the first free display
# from :70 and openbox on it, then for each ENTRY (default: one of each
# scene, 0 3 2 11 34 60 50 61 63 83) runs `demo_dove --author --entry ENTRY`
# with the swap log preloaded (tools/livefps/swap_log, built in --build),
# waits for the landing, hides the status line (Tab) so that only the scene
# is drawn, lets 1 s settle, measures --seconds (default 8) and ends the show
# with SIGTERM. Author mode loops the entry, so the whole time is that scene.
# The show plays at the desktop's fullscreen unless SHOW-ARGS say otherwise
# (`-- --window 1024x768` for a 1024x768 window on the same display); its
# sound goes to the dummy output, which decodes the music as a real one does
# (--no-sound: none; SDL_AUDIODRIVER names it for builds whose sound goes
# through SDL). --show measures another build (its run folder is the
# executable's folder). The frame rate is capped at the display's refresh,
# 60 on Xvfb. Needs Xvfb, openbox, xdotool and python3 (scripts/setup.sh);
# not part of the test suite. Wall-clock figures: on a shared machine, run
# the builds to compare alternately.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

build=build
show=""
size=1920x1080
seconds=8
sound=1
keep=0
show_args=()
entries=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --show) show=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --no-sound) sound=0; shift ;;
    --keep) keep=1; shift ;;
    --) shift
        while [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; do show_args+=("$1"); shift; done ;;
    -*) echo "live-fps: unknown option $1" >&2; exit 2 ;;
    *) [[ $1 =~ ^[0-9]+$ ]] || { echo "live-fps: $1 is not an entry number" >&2; exit 2; }
       entries+=("$1"); shift ;;
  esac
done
[ ${#entries[@]} -gt 0 ] || entries=(0 3 2 11 34 60 50 61 63 83)
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "live-fps: --size wants WxH, not $size" >&2; exit 2; }
build=$(realpath "$build")
[ -n "$show" ] || show=$build/run/demo_dove
show=$(realpath "$show")
swap_log=$build/tools/livefps/libswap_log.so
for file in "$show" "$swap_log"; do
  [ -e "$file" ] || { echo "live-fps: $file is missing (build first)" >&2; exit 2; }
done
for cmd in Xvfb openbox xdotool xprop python3; do
  command -v "$cmd" >/dev/null || { echo "live-fps: $cmd is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/live-fps.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ "$keep" = 1 ] && echo "live-fps: files kept in $work" || rm -rf "$work"
}
trap cleanup EXIT

display=70
while [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
# -noreset: a server left by its last client resets and refuses connections meanwhile.
Xvfb :$display -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
xprop -root >/dev/null 2>&1 || { echo "live-fps: Xvfb :$display did not start (see $work/xvfb.log)" >&2; exit 1; }
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
  { echo "live-fps: openbox did not start (see $work/openbox.log)" >&2; exit 1; }

# scene_<name> of an entry, from the timeline table of this source tree.
scene_of() {
  awk -v want="$1" '/scene_[a-z]+ *}, *\/\/ *[0-9]+/ {
    match($0, /\/\/ *[0-9]+/); n = substr($0, RSTART + 2, RLENGTH - 2) + 0
    match($0, /scene_[a-z]+/); if (n == want) print substr($0, RSTART, RLENGTH) }' \
    "$source_dir/data/sync_table.cpp"
}
monotonic_ns() { python3 -c 'import time; print(time.monotonic_ns())'; }
# Taps a key the way a person does: down, a moment, up.
tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

sound_args=()
[ "$sound" = 1 ] || sound_args=(--no-sound)
run_dir=$(dirname "$show")
echo "live-fps: $show on Xvfb $size with openbox${show_args[*]:+, ${show_args[*]}}, $seconds s an entry"
printf '%-6s %-15s %8s %12s %9s %7s\n' entry scene "frames/s" "median ms" "p90 ms" frames
for entry in "${entries[@]}"; do
  log=$work/swaps_$entry.txt
  (cd "$run_dir" && exec env LD_PRELOAD="$swap_log" SWAP_LOG_FILE="$log" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy DEMO_DOVE_SOUND=dummy "$show" --author --entry "$entry" "${sound_args[@]}" "${show_args[@]}") \
    >"$work/show_$entry.out" 2>"$work/show_$entry.err" &
  show_pid=$!
  for _ in $(seq 600); do
    grep -q "author mode from" "$work/show_$entry.err" 2>/dev/null && break
    kill -0 "$show_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "author mode from" "$work/show_$entry.err"; then
    echo "live-fps: entry $entry did not start:" >&2
    sed 's/^/  /' "$work/show_$entry.err" >&2
    kill -TERM "$show_pid" 2>/dev/null || true
    wait "$show_pid" || true
    continue
  fi
  sleep 0.5
  tap Tab   # the status line off: the scene alone
  sleep 1
  start=$(monotonic_ns)
  sleep "$seconds"
  end=$(monotonic_ns)
  # SIGTERM, not SIGINT: a job started in the background of a script ignores SIGINT.
  kill -TERM "$show_pid" 2>/dev/null || true
  wait "$show_pid" || true
  python3 - "$log" "$start" "$end" "$entry" "$(scene_of "$entry")" <<'EOF'
import statistics, sys
path, start, end, entry, scene = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
swaps = [int(line) for line in open(path) if line.strip()]
swaps = [t for t in swaps if start <= t <= end]
if len(swaps) < 3:
    print(f"{entry:<6} {scene:<15} too few frames ({len(swaps)}) to measure")
    sys.exit(0)
gaps = sorted((b - a) / 1e6 for a, b in zip(swaps, swaps[1:]))
fps = (len(swaps) - 1) / ((swaps[-1] - swaps[0]) / 1e9)
p90 = gaps[min(len(gaps) - 1, round(0.9 * (len(gaps) - 1)))]
print(f"{entry:<6} {scene:<15} {fps:8.1f} {statistics.median(gaps):12.2f} {p90:9.2f} {len(swaps):7d}")
EOF
done

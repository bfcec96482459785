#!/usr/bin/env bash
# live-sync.sh -- measures, on a live run, how far the show's sound lies from its picture at the intro's flashes.
#
#   scripts/live-sync.sh [--build DIR] [--show EXE] [--seconds S] [--whole] [--load N] [--keep] [-- SHOW-ARGS...]
#
# Starts a private PulseAudio server with a null sink and an Xvfb display,
# then records with one ffmpeg process (x11grab of a 64x64 centre crop at 60
# fps plus the sink's monitor, -copyts, so both streams share one timeline):
#   1. flash_click, our calibration program, to measure the chain's own offset;
#   2. the show's first S seconds (default 40).
# sync_measure then finds the flashes in the picture and the hits in the sound
# and prints each intro flash's offset (sound minus picture, ms, positive when
# the sound is late, less the chain's offset), the median and the spread, and
# every run of silence in the recorded sound (sound lost); the show's own
# dropout report follows. --whole records the whole run instead,
# measures every scene cut against the music at its time (the last minute's
# cuts against the earlier ones tell the drift over the run) and says where
# the music was when the show ended (the sound device plays out what it still
# holds, so up to a couple of buffers more). --load N runs N CPU-bound busy
# loops alongside the show. --show measures another build of the show (its run
# folder is the executable's folder). Needs pulseaudio, xvfb and ffmpeg.
set -euo pipefail

build=build
show=""
seconds=40
load=0
keep=0
whole=0
show_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --show) show=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --whole) seconds=330; whole=1; shift ;;
    --load) load=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; show_args=("$@"); break ;;
    *) echo "live-sync: unknown argument $1" >&2; exit 2 ;;
  esac
done
build=$(realpath "$build")
[ -n "$show" ] || show=$build/run/demo_dove
show=$(realpath "$show")
tools=$build/tools/livesync
for exe in "$show" "$tools/flash_click" "$tools/sync_measure"; do
  [ -x "$exe" ] || { echo "live-sync: $exe is missing (build first)" >&2; exit 2; }
done
for cmd in pulseaudio pactl Xvfb ffmpeg ffprobe; do
  command -v "$cmd" >/dev/null || { echo "live-sync: $cmd is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/live-sync.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ "$keep" = 1 ] && echo "live-sync: files kept in $work" || rm -rf "$work"
}
trap cleanup EXIT

# A private sound server whose sink plays into nothing and whose monitor we record.
export PULSE_RUNTIME_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse HOME=$work
export PULSE_SERVER=unix:$work/pulse/native PULSE_SINK=live_sync
mkdir -p "$work/pulse"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=file:"$work/pulse.log" \
  --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
  --load="module-null-sink sink_name=live_sync rate=44100" &
pids+=($!)

# A display of the show's size; the number is free if its lock file is absent.
display=90
while [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$display
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && [ -e /tmp/.X11-unix/X$display ] && break
  sleep 0.1
done
pactl info >/dev/null || { echo "live-sync: the sound server did not start (see $work/pulse.log)" >&2; exit 1; }

# record NAME: starts ffmpeg on the centre crop and the monitor, into NAME.nut.
record() {
  ffmpeg -nostdin -loglevel error -y \
    -f x11grab -framerate 60 -video_size 64x64 -draw_mouse 0 -i ":$display+480,352" \
    -f pulse -sample_rate 44100 -channels 1 -i live_sync.monitor \
    -copyts -map 0:v -map 1:a -c:v rawvideo -pix_fmt bgr0 -c:a pcm_s16le "$work/$1.nut" &
  recorder=$!
  sleep 1.5
}
stop_recording() {
  sleep 0.5
  kill -INT "$recorder"
  wait "$recorder" || true
}
# analyse NAME ARGS...: brightness per frame and the sound from NAME.nut, then sync_measure.
analyse() {
  local name=$1; shift
  ffmpeg -nostdin -loglevel error -y -copyts -i "$work/$name.nut" -map 0:v \
    -vf "settb=1/1000000,signalstats,metadata=print:file=$work/$name.luma" -f null -
  ffmpeg -nostdin -loglevel error -y -copyts -i "$work/$name.nut" -map 0:a -f s16le -ac 1 -ar 44100 "$work/$name.raw"
  # The recorder may lose sound packets when it is starved: each packet is
  # placed by its own timestamp.
  ffprobe -v error -select_streams a -show_entries packet=pts_time,size -of csv=p=0 "$work/$name.nut" \
    >"$work/$name.packets"
  "$tools/sync_measure" --luma "$work/$name.luma" --audio "$work/$name.raw" --audio-packets "$work/$name.packets" "$@"
}

echo "live-sync: calibrating the recording chain with flash_click"
record calibration
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio "$tools/flash_click" >/dev/null
stop_recording
analyse calibration --calibration | tee "$work/calibration.txt" | grep -v '^click'
chain=$(awk '/^chain_ms/ {print $2}' "$work/calibration.txt")

run_dir=$(dirname "$show")
ffmpeg -nostdin -loglevel error -y -i "$run_dir/music/tarn_ost.mp3" -f s16le -ac 1 -ar 44100 "$work/music.raw"

loaders=()
for _ in $(seq "$load"); do
  (while :; do :; done) &
  loaders+=($!)
  pids+=($!)
done
[ "$load" -gt 0 ] && echo "live-sync: $load busy loops running alongside"

echo "live-sync: recording the show's first $seconds s${show_args[*]:+ (${show_args[*]})}"
record show
(cd "$run_dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio "$show" "${show_args[@]}") \
  >"$work/show.out" 2>"$work/show.err" &
show_pid=$!
for _ in $(seq "$seconds"); do
  kill -0 "$show_pid" 2>/dev/null || break
  sleep 1
done
# SIGTERM, not SIGINT: a job started in the background of a script ignores
# SIGINT, and the show keeps an ignored SIGINT ignored.
kill -TERM "$show_pid" 2>/dev/null || true
wait "$show_pid" || true
stop_recording
for p in "${loaders[@]}"; do kill "$p" 2>/dev/null || true; done

cut_args=()
[ "$whole" = 1 ] && cut_args=(--cuts)
analyse show --music "$work/music.raw" --chain-ms "$chain" "${cut_args[@]}" || true
if [ "$whole" = 1 ]; then
  "$tools/sync_measure" --luma "$work/show.luma" --audio "$work/show.raw" --audio-packets "$work/show.packets" \
    --music "$work/music.raw" --end || true
fi
if grep -q "dropped out" "$work/show.err"; then
  grep "dropped out" "$work/show.err" | sed 's/^/dropouts: /'
else
  echo "dropouts: none reported"
fi
grep -v "dropped out" "$work/show.err" | sed 's/^/show: /' || true

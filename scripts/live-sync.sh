#!/usr/bin/env bash
# live-sync.sh -- measures, on a live run, how far the show's sound lies from its picture at the intro's flashes.
#
#   scripts/live-sync.sh [--build DIR] [--show EXE] [--seconds S] [--whole] [--load N] [--keep]
#                        [--server pulseaudio|pipewire] [--sink-args "ARGS"] [--move-at S] [--move-sink-args "ARGS"]
#                        [--output NAME] [--period-at S:N]
#                        [-- SHOW-ARGS...]
#
# Starts a private sound server with a null sink and an Xvfb display, then
# records with one ffmpeg process (x11grab of a 64x64 centre crop at 240 fps
# plus the sink's monitor, -copyts, so both streams share one timeline; the
# show and flash_click both draw at 60 Hz, so a 60 fps capture would keep
# one phase against them for a whole run and shift its every figure by the
# same 0 to 17 ms):
#   1. flash_click, our calibration program, to measure the chain's own offset
#      (it says how long after each flash its click is heard, and that is
#      taken off);
#   2. the show's first S seconds (default 40).
# sync_measure then finds the flashes in the picture and the hits in the sound
# and prints each intro flash's offset (sound minus picture, ms, positive when
# the sound is late, less the chain's offset), the median and the spread, and
# every run of silence in the recorded sound (sound lost); the show's own
# dropout report and the latency the sound server reported for the show's
# stream over the run follow. --whole records the whole run instead,
# measures every scene cut against the music at its time (the last minute's
# cuts against the earlier ones tell the drift over the run) and says where
# the music was when the show ended (the sound server plays out what it still
# holds, so its queue more). --load N runs N CPU-bound busy loops alongside
# the show. --show measures another build of the show (its run folder is the
# executable's folder).
#
# The sound server: --server pulseaudio (the default) runs a private
# PulseAudio; --server pipewire a private PipeWire with WirePlumber and its
# pulse server, on a private session bus. Both live in a temporary folder of
# their own (XDG_RUNTIME_DIR, HOME) and touch no other server. --sink-args
# adds module arguments to the null sink (for example "norewinds=1").
# --move-at S loads a second null sink (arguments: --move-sink-args, by
# default "rate=48000" and norewinds=1 unless the first sink has it), moves
# the show's stream there at S seconds, as a desktop does when a headset is
# plugged in, records both sinks' monitors and measures the flashes before
# the move on the first and those after it on the second.
# --period-at S:N (with --server pipewire) forces the graph's period to N
# samples at S seconds, as another program asking for a shorter one does,
# and measures the flashes before and after it.
# --output NAME sets the show's DEMO_DOVE_SOUND (alsa:pulse: the show's ALSA
# output, through ALSA's pulse plugin to the private server).
# Needs pulseaudio, pipewire, pipewire-pulse, wireplumber, dbus, xvfb and
# ffmpeg (scripts/setup.sh installs them); it is not part of the test suite.
set -euo pipefail

build=build
show=""
seconds=40
load=0
keep=0
whole=0
server=pulseaudio
sink_args=""
move_at=""
move_sink_args=""
output=""
period_at=""
show_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --show) show=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --whole) seconds=330; whole=1; shift ;;
    --load) load=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --server) server=$2; shift 2 ;;
    --sink-args) sink_args=$2; shift 2 ;;
    --move-at) move_at=$2; shift 2 ;;
    --move-sink-args) move_sink_args=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    --period-at) period_at=$2; shift 2 ;;
    --) shift; show_args=("$@"); break ;;
    *) echo "live-sync: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$server" in
  pulseaudio|pipewire) ;;
  *) echo "live-sync: --server is pulseaudio or pipewire, not $server" >&2; exit 2 ;;
esac
if [ -n "$move_at" ] && [ -z "$move_sink_args" ]; then
  move_sink_args="rate=48000"
  [[ "$sink_args" == *norewinds=1* ]] || move_sink_args+=" norewinds=1"
fi
build=$(realpath "$build")
[ -n "$show" ] || show=$build/run/demo_dove
show=$(realpath "$show")
tools=$build/tools/livesync
for exe in "$show" "$tools/flash_click" "$tools/sync_measure"; do
  [ -x "$exe" ] || { echo "live-sync: $exe is missing (build first)" >&2; exit 2; }
done
needed=(pactl Xvfb ffmpeg ffprobe)
if [ "$server" = pipewire ]; then needed+=(pipewire pipewire-pulse wireplumber dbus-daemon pw-metadata); else needed+=(pulseaudio); fi
if [ -n "$period_at" ] && { [ "$server" != pipewire ] || [[ "$period_at" != *:* ]]; }; then
  echo "live-sync: --period-at S:N needs --server pipewire" >&2; exit 2
fi
for cmd in "${needed[@]}"; do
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

# A private sound server, in folders of its own, whose null sink plays into
# nothing and whose monitor we record.
export HOME=$work XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export PULSE_SERVER=unix:$work/run/pulse/native PULSE_SINK=live_sync
mkdir -p "$work/run/pulse" && chmod 700 "$work/run"
unset PULSE_RUNTIME_PATH PULSE_STATE_PATH DBUS_SESSION_BUS_ADDRESS
if [ "$server" = pulseaudio ]; then
  export PULSE_RUNTIME_PATH=$work/run/pulse PULSE_STATE_PATH=$work/run/pulse
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=file:"$work/server.log" \
    --load="module-native-protocol-unix socket=$work/run/pulse/native auth-anonymous=1" &
  pids+=($!)
else
  # PipeWire, its session manager and its pulse server on a session bus of their own.
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/run/bus" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/bus
  for _ in $(seq 50); do [ -S "$work/run/bus" ] && break; sleep 0.1; done
  pipewire >"$work/server.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$work/run/pipewire-0" ] && break; sleep 0.1; done
  wireplumber >"$work/wireplumber.log" 2>&1 &
  pids+=($!)
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  pids+=($!)
fi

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
pactl info >/dev/null || { echo "live-sync: the sound server did not start (see $work/server.log)" >&2; exit 1; }
# shellcheck disable=SC2086
pactl load-module module-null-sink sink_name=live_sync rate=44100 $sink_args >/dev/null
if [ -n "$move_at" ]; then
  # shellcheck disable=SC2086
  pactl load-module module-null-sink sink_name=live_sync_b $move_sink_args >/dev/null
fi
echo "live-sync: $(pactl info | sed -n 's/^Server Name: //p'), null sink${sink_args:+ with $sink_args}${move_at:+, a second with $move_sink_args}; load average $(cut -d' ' -f1-3 /proc/loadavg)"

# PulseAudio holds a rewinding sink's monitor data back by up to the sink's
# rewind size (the source output's delay queue), and a recording stream's
# reported latency leaves that out: recorded in 50 ms fragments (ffmpeg's
# default), the null sink renders 50 ms at a time and its monitor's sound
# comes about 24 ms late, but only while the show plays (flash_click's short
# stream keeps the sink's blocks short during the calibration). Fragments of
# 256 samples keep the sink's blocks, and so that hold-back, at 5.8 ms in
# both. PipeWire holds nothing back for rewinds, and a short fragment there
# would shorten its graph's period for the whole run; but its pulse server's
# default fragment is 2 s, and sound arriving 2 s at a time holds ffmpeg's
# muxing back until the picture's input queue is full and x11grab is starved
# (about 60 of the 240 frames a second, a calibration spread of 65 ms).
# Fragments of 2048 samples (46 ms) are longer than the graph's default
# period, so they leave it alone. Every input gets a queue deep enough for
# a fragment's worth of frames.
monitor_args=(-thread_queue_size 1024)
if [ "$server" = pulseaudio ]; then monitor_args+=(-fragment_size 512); else monitor_args+=(-fragment_size 4096); fi

# record NAME: starts ffmpeg on the centre crop and the monitor (and the
# second sink's, when there is one), into NAME.nut.
record() {
  local second=()
  [ -n "$move_at" ] && second=(-f pulse -sample_rate 44100 -channels 1 "${monitor_args[@]}" -i live_sync_b.monitor)
  local maps=(-map 0:v -map 1:a)
  [ -n "$move_at" ] && maps+=(-map 2:a)
  ffmpeg -nostdin -loglevel error -y \
    -f x11grab -thread_queue_size 1024 -framerate 240 -video_size 64x64 -draw_mouse 0 -i ":$display+480,352" \
    -f pulse -sample_rate 44100 -channels 1 "${monitor_args[@]}" -i live_sync.monitor "${second[@]}" \
    -copyts "${maps[@]}" -c:v rawvideo -pix_fmt bgr0 -c:a pcm_s16le "$work/$1.nut" &
  recorder=$!
  sleep 1.5
}
stop_recording() {
  sleep 0.5
  kill -INT "$recorder"
  wait "$recorder" || true
}
# analyse NAME STREAM ARGS...: brightness per frame and the sound of audio
# stream STREAM (0: the first sink's monitor) from NAME.nut, then sync_measure.
analyse() {
  local name=$1 stream=$2; shift 2
  ffmpeg -nostdin -loglevel error -y -copyts -i "$work/$name.nut" -map 0:v \
    -vf "settb=1/1000000,signalstats,metadata=print:file=$work/$name.luma" -f null -
  ffmpeg -nostdin -loglevel error -y -copyts -i "$work/$name.nut" -map 0:a:"$stream" -f s16le -ac 1 -ar 44100 \
    "$work/$name.$stream.raw"
  # The recorder may lose sound packets when it is starved: each packet is
  # placed by its own timestamp.
  ffprobe -v error -select_streams a:"$stream" -show_entries packet=pts_time,size -of csv=p=0 "$work/$name.nut" \
    >"$work/$name.$stream.packets"
  "$tools/sync_measure" --luma "$work/$name.luma" --audio "$work/$name.$stream.raw" \
    --audio-packets "$work/$name.$stream.packets" "$@"
}

echo "live-sync: calibrating the recording chain with flash_click"
record calibration
SDL_VIDEODRIVER=x11 "$tools/flash_click" >"$work/flash_click.txt"
stop_recording
analyse calibration 0 --calibration "$work/flash_click.txt" | tee "$work/calibration.txt" | grep -v '^click'
chain=$(awk '/^chain_ms/ {print $2}' "$work/calibration.txt")
[ -n "$chain" ] || { echo "live-sync: the calibration failed (see above)" >&2; exit 1; }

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
# The show takes the sound server from PULSE_SERVER; SDL_AUDIODRIVER is for
# builds whose sound goes through SDL. DEMO_DOVE_SOUND_LOG asks it for the
# latency the server reported, written when it ends.
(cd "$run_dir" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=pulseaudio DEMO_DOVE_SOUND="$output" \
  DEMO_DOVE_SOUND_LOG="$work/latency.txt" "$show" "${show_args[@]}") >"$work/show.out" 2>"$work/show.err" &
show_pid=$!
started=$(date +%s.%N)
moved=0
period_set=0
for _ in $(seq $((seconds * 10))); do
  kill -0 "$show_pid" 2>/dev/null || break
  if [ -n "$move_at" ] && [ "$moved" = 0 ] && \
     awk -v s="$started" -v n="$(date +%s.%N)" -v m="$move_at" 'BEGIN { exit !(n - s >= m) }'; then
    input=$(pactl list short sink-inputs | awk 'NR == 1 { print $1 }')
    if [ -n "$input" ] && pactl move-sink-input "$input" live_sync_b; then
      echo "live-sync: moved the show's stream (sink input $input) to live_sync_b at $move_at s"
    else
      echo "live-sync: the show's stream could not be moved" >&2
    fi
    moved=1
  fi
  if [ -n "$period_at" ] && [ "$period_set" = 0 ] && \
     awk -v s="$started" -v n="$(date +%s.%N)" -v m="${period_at%%:*}" 'BEGIN { exit !(n - s >= m) }'; then
    pw-metadata -n settings 0 clock.force-quantum "${period_at#*:}" >/dev/null
    echo "live-sync: forced PipeWire's period to ${period_at#*:} samples at ${period_at%%:*} s"
    period_set=1
  fi
  sleep 0.1
done
# SIGTERM, not SIGINT: a job started in the background of a script ignores
# SIGINT, and the show keeps an ignored SIGINT ignored.
kill -TERM "$show_pid" 2>/dev/null || true
wait "$show_pid" || true
stop_recording
for p in "${loaders[@]}"; do kill "$p" 2>/dev/null || true; done

cut_args=()
[ "$whole" = 1 ] && cut_args=(--cuts)
if [ -n "$period_at" ]; then
  echo "live-sync: before the period changed"
  analyse show 0 --music "$work/music.raw" --chain-ms "$chain" --to "${period_at%%:*}" || true
  echo "live-sync: after the period changed"
  analyse show 0 --music "$work/music.raw" --chain-ms "$chain" --from "${period_at%%:*}" || true
elif [ -n "$move_at" ]; then
  echo "live-sync: before the move, on the first sink"
  analyse show 0 --music "$work/music.raw" --chain-ms "$chain" --to "$move_at" || true
  echo "live-sync: after the move, on the second sink"
  analyse show 1 --music "$work/music.raw" --chain-ms "$chain" --from "$move_at" || true
else
  analyse show 0 --music "$work/music.raw" --chain-ms "$chain" "${cut_args[@]}" || true
fi
if [ "$whole" = 1 ]; then
  "$tools/sync_measure" --luma "$work/show.luma" --audio "$work/show.0.raw" --audio-packets "$work/show.0.packets" \
    --music "$work/music.raw" --end || true
fi
if grep -q "dropped out" "$work/show.err"; then
  grep "dropped out" "$work/show.err" | sed 's/^/dropouts: /'
else
  echo "dropouts: none reported"
fi
if [ -s "$work/latency.txt" ]; then
  # "seconds latency_ms" a line: the median, the least and the most of every 10 s.
  echo "reported latency, ms, per 10 s of the run (median, least, most):"
  awk '{ b = int($1 / 10); v[b, ++n[b]] = $2; if (b > last) last = b }
       END { for (b = 0; b <= last; b++) { if (!n[b]) continue; m = n[b]
               for (i = 1; i <= m; i++) a[i] = v[b, i]
               for (i = 2; i <= m; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
               printf "latency %4d-%4d s  %6.1f  %6.1f  %6.1f\n", b * 10, b * 10 + 10, a[int((m + 1) / 2)], a[1], a[m] } }' \
    "$work/latency.txt"
fi
grep -v "dropped out" "$work/show.err" | sed 's/^/show: /' || true

#!/usr/bin/env bash
# compare-capture.sh -- films the whole show at 2 fps and checks that no pixel and no byte of music moved
#
#   scripts/compare-capture.sh OUT [REFERENCE]
#
# Captures every frame of the show (0 to 319.44 s at 2 frames per second, 639
# PNG files) with the capture tool into OUT/frames/, writes their hashes to
# OUT/frames.sha256 (lines of `sha256sum frame_*.png`, run inside the frames
# folder) and the soundtrack's hash to OUT/music.sha256.
#
# REFERENCE is what to compare with: the OUT folder of an earlier run, or a
# frames .sha256 file on its own. The script prints how many frames differ and
# the first one that does (with its show time), compares the soundtrack when
# the reference has one, and exits 1 on any difference, 0 when everything is
# identical. Without REFERENCE it only captures.
#
# Use it before and after a change that must not alter the picture:
#
#   scripts/compare-capture.sh /tmp/before            # on the old commit
#   scripts/compare-capture.sh /tmp/after /tmp/before # on the new one
#
# Environment: BUILD (default build) is the build folder holding
# tools/capture/capture and run/; FPS (default 2) the frame rate. The capture
# runs offscreen with the dummy sound output, so it needs no display or sound card.
# Hashes are only comparable between runs on the same machine and GL driver.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    sed -n '3,25p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
out=$1
reference=${2:-}
build=${BUILD:-build}
fps=${FPS:-2}
capture=$build/tools/capture/capture
run_dir=$build/run

if [ ! -x "$capture" ] || [ ! -d "$run_dir" ]; then
    echo "compare-capture: $capture or $run_dir is missing; build first" >&2
    exit 2
fi
if [ -n "$reference" ] && [ ! -e "$reference" ]; then
    echo "compare-capture: no reference at $reference" >&2
    exit 2
fi

mkdir -p "$out"
rm -rf "$out/frames"
SDL_VIDEODRIVER=offscreen DEMO_DOVE_SOUND=dummy \
    "$capture" --run-dir "$run_dir" --fps "$fps" --frames "$out/frames" --quiet
(cd "$out/frames" && sha256sum frame_*.png) >"$out/frames.sha256"
(cd "$run_dir" && sha256sum music/tarn_ost.mp3) >"$out/music.sha256"
echo "compare-capture: $(wc -l <"$out/frames.sha256") frames hashed into $out/frames.sha256"

[ -n "$reference" ] || exit 0

if [ -d "$reference" ]; then
    ref_frames=$reference/frames.sha256
    ref_music=$reference/music.sha256
else
    ref_frames=$reference
    ref_music=
fi

status=0
# One line per frame name: name, reference hash, new hash ("none" where absent),
# in frame order, so the first mismatch is the first frame that moved.
pairs=$(join -1 2 -2 2 -a 1 -a 2 -e none -o 0,1.1,2.1 <(sort -k2 "$ref_frames") <(sort -k2 "$out/frames.sha256"))
read -r changed only_ref only_new first <<<"$(awk '
    $2 != $3 && $2 != "none" && $3 != "none" { c++ }
    $3 == "none" { r++ }
    $2 == "none" { n++ }
    $2 != $3 && first == "" { first = $1 }
    END { printf "%d %d %d %s\n", c, r, n, (first == "" ? "-" : first) }' <<<"$pairs")"
if [ "$first" = - ]; then
    echo "compare-capture: all $(wc -l <<<"$pairs") frames identical to $ref_frames"
else
    index=$((10#$(tr -dc '0-9' <<<"$first")))
    seconds=$(awk -v k="$index" -v f="$fps" 'BEGIN { printf "%.3f", k / f }')
    echo "compare-capture: $changed frames differ, $only_ref only in the reference, $only_new only in this run"
    echo "compare-capture: first difference: $first (show time $seconds s)"
    status=1
fi

if [ -n "$ref_music" ] && [ -f "$ref_music" ]; then
    if [ "$(cut -d' ' -f1 "$ref_music")" = "$(cut -d' ' -f1 "$out/music.sha256")" ]; then
        echo "compare-capture: soundtrack identical"
    else
        echo "compare-capture: the soundtrack differs from $ref_music"
        status=1
    fi
fi
exit $status

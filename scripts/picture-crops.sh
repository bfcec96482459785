#!/usr/bin/env bash
# picture-crops.sh -- crops of the show drawn at 2880x2160 beside the same crops of its 1024x768 picture scaled up
#
#   bash scripts/picture-crops.sh [BUILD_DIR] [OUT.png]
#
# For three moments (an intro title word, the car's wheel, the credits) the
# capture tool draws one frame at 1024x768 and one at 2880x2160; the small
# one is scaled to 2880x2160 with linear filtering, as the live present
# scales it, and the same 480x360 region is cut from both. Each row of OUT
# (default docs/picture-2880-crops.png) is a moment, the scaled picture on
# the left and the picture drawn at 2880x2160 on the right. Needs ffmpeg.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$root/docs/picture-2880-crops.png}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
# show time, crop's left and top edge in 2880x2160 pixels
shots=("46.3 1200 900" "154.2 1014 1057" "300.2 1000 300")
rows=()
for i in "${!shots[@]}"; do
  read -r t x y <<< "${shots[$i]}"
  end=$(python3 -c "print($t + 0.1)")
  for size in 1024x768 2880x2160; do
    tools/capture/capture --run-dir run --quiet --size "$size" --start "$t" --end "$end" --fps 10 \
      --preroll 0.2 --frames "$work/${i}_$size" >/dev/null
  done
  ffmpeg -loglevel error -y -i "$work/${i}_1024x768/frame_000000.png" \
    -vf "scale=2880:2160:flags=bilinear,crop=480:360:$x:$y" "$work/${i}_scaled.png"
  ffmpeg -loglevel error -y -i "$work/${i}_2880x2160/frame_000000.png" -vf "crop=480:360:$x:$y" "$work/${i}_drawn.png"
  ffmpeg -loglevel error -y -i "$work/${i}_scaled.png" -i "$work/${i}_drawn.png" \
    -filter_complex "[0][1]hstack=inputs=2,pad=iw:ih+4:0:0:white" "$work/${i}_row.png"
  rows+=(-i "$work/${i}_row.png")
done
ffmpeg -loglevel error -y "${rows[@]}" -filter_complex "[0][1][2]vstack=inputs=3" "$out"
echo "picture-crops: $out"

#!/usr/bin/env bash
# setup.sh -- installs the Debian 12 packages that building, playing and testing Demo DOve need.
# Installs only what is missing; needs root (or sudo) when something is.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libmpg123-dev libpulse-dev libasound2-dev libx11-dev libfreetype-dev libfontconfig-dev
  libgl-dev libglu1-mesa-dev libegl1 libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libpng-dev libmp3lame-dev
  python3 python3-fonttools fonts-liberation fonts-comfortaa fonts-allerta
  ffmpeg
  pulseaudio pulseaudio-utils xvfb pipewire pipewire-pulse wireplumber dbus-daemon openbox xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

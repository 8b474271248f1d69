#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config clang clang-format-14 libclang-rt-14-dev
  libsdl2-dev libopenal-dev libfreetype-dev libstb-dev zlib1g-dev
  libpng-dev libjpeg62-turbo-dev libvorbis-dev
  libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0 libegl1-mesa-dev
  libgtest-dev libgmock-dev libbenchmark-dev sox python3 fonts-dejavu-core xvfb openbox xdotool)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
else
  echo "Run as root, or: sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
if [ -x build/bin/marrowfest ]; then
  exec build/bin/marrowfest
else
  echo "Built. The game itself is not part of the tree yet; run.sh will start build/bin/marrowfest once it is."
fi

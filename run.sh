#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# The game and its assets only: the tests and benchmarks are ./test.sh's.
cmake --build build --target marrowfest
exec build/bin/marrowfest

#!/usr/bin/env bash
# Runs every fuzz target in a folder for a few seconds each, side by side.
# Fails on a crash, a hang, a sanitizer report or an allocation past the limit.
set -uo pipefail
dir=$1; seconds=${2:-20}
mkdir -p "$dir/../corpus" "$dir/../fuzzlogs"
pids=(); names=()
for t in "$dir"/*_fuzz; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$dir/../corpus/$name"
  mkdir -p "$corpus"
  "$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=0 >"$dir/../fuzzlogs/$name.log" 2>&1 &
  pids+=($!); names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -40 "$dir/../fuzzlogs/${names[$i]}.log"; status=1
  fi
done
exit $status

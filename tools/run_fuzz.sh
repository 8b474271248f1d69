#!/usr/bin/env bash
# Runs every fuzz target in a folder for a few seconds each, side by side.
# Fails on a crash, a hang, a sanitizer report, an allocation past the limit, or a scratch
# file left behind: each target writes its files in a folder of its own under the run's
# scratch folder (fuzz/fuzz_scratch.h) and removes it when it exits.
set -uo pipefail
dir=$1; seconds=${2:-20}
mkdir -p "$dir/../corpus" "$dir/../fuzzlogs"
export MARROW_FUZZ_TMP
MARROW_FUZZ_TMP=$(cd "$dir/.." && pwd)/fuzztmp
rm -rf "$MARROW_FUZZ_TMP"; mkdir -p "$MARROW_FUZZ_TMP"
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
left=$(find "$MARROW_FUZZ_TMP" -mindepth 1 | head -20)
if [ "$status" -eq 0 ] && [ -n "$left" ]; then
  echo "fuzz: scratch files left behind:"; echo "$left"; status=1
fi
rm -rf "$MARROW_FUZZ_TMP"
exit $status

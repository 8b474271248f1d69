#!/bin/sh
# Instructions per voice-frame of synth_bench's cases, as valgrind's cachegrind counts them (the
# figure a busy machine cannot move). Each case runs twice, for FEW and for MANY fragments; the
# difference over the voice-frames between the two leaves out what the case sets up once.
#   bench/instructions.sh [build/bin/synth_bench] [case ...]
set -eu
bench=$(realpath "${1:-build/bin/synth_bench}")
[ $# -gt 0 ] && shift
cases=${*:-PlainVoiceLoop/16 DefaultChains/16 FreshDefaultVoices/1 FreshDefaultVoices/16 HeaviestChains/16 SongSectionOn16Voices GameSoundSet GameSongSection}
FEW=${FEW:-20}
MANY=${MANY:-100}
if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind is not installed: no instruction counts"
  exit 0
fi
cd "$(dirname "$bench")"  # the assets are found beside the program
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# Instructions of one run of a case for $2 fragments; the case's voice count goes to $out.
count() {
  MARROW_BENCH_ITERATIONS=$2 valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
    "$bench" --benchmark_filter="^$1(/iterations:[0-9]+)?\$" 2>&1 >"$out" | sed -n 's/.*I *refs: *//p' | tr -d ,
}
printf '%-26s %12s\n' case instr/voice-frame
for c in $cases; do
  few=$(count "$c" "$FEW")
  many=$(count "$c" "$MANY")
  voices=$(sed -n 's/.*voices=\([0-9]*\).*/\1/p' "$out" | head -n 1)
  if [ -z "$few" ] || [ -z "$many" ] || [ -z "$voices" ] || [ "$voices" -eq 0 ]; then
    printf '%-26s %12s\n' "$c" "no count"
    continue
  fi
  awk -v c="$c" -v a="$few" -v b="$many" -v v="$voices" -v f="$FEW" -v m="$MANY" \
    'BEGIN { printf "%-26s %12.1f\n", c, (b - a) / ((m - f) * 512.0 * v) }'
done

#!/usr/bin/env bash
# Long random exploration of every fuzz target, for a developer (./test.sh runs the fixed,
# short one: tools/run_fuzz.sh). Each target runs SECONDS (default 300) from a fresh random
# seed, nproc targets at a time, on the committed corpus and what earlier explorations kept
# (BUILD/fuzzexplore/<target>/). Run it whenever a reader or a fuzz harness changed, before
# committing. A failure leaves its input in BUILD/fuzzcrash-explore/: fix the fault, then
# commit the input as fuzz/corpus/<target>/<name>, so every later run replays it.
#   tools/fuzz_explore.sh [SECONDS] [BINDIR]    (BINDIR default build-asan/bin, built by
#   ./test.sh, or: cmake --build build-asan --target fuzz_targets)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}; dir=$(cd "${2:-$here/build-asan/bin}" && pwd)
out=$(cd "$dir/.." && pwd)
mkdir -p "$out/fuzzexplore" "$out/fuzzcrash-explore" "$out/fuzzlogs-explore"
export MARROW_FUZZ_TMP="$out/fuzztmp-explore"
rm -rf "$MARROW_FUZZ_TMP"; mkdir -p "$MARROW_FUZZ_TMP"
explore_one() {
  local t=$1 name; name=$(basename "$t")
  source "$here/tools/fuzz_options.sh"
  local corpus=("$out/fuzzexplore/$name")
  mkdir -p "${corpus[0]}"
  [ -d "$here/fuzz/corpus/$name" ] && corpus+=("$here/fuzz/corpus/$name")
  if "$t" "${corpus[@]}" "${FUZZ_LIMITS[@]}" -seed=0 -max_total_time="$seconds" \
       -artifact_prefix="$out/fuzzcrash-explore/$name-" >"$out/fuzzlogs-explore/$name.log" 2>&1; then
    echo "explore $name: ok ($(grep -c . <(ls "${corpus[0]}")) inputs kept)"
  else
    echo "explore $name: FAILED (input in $out/fuzzcrash-explore/)"; tail -30 "$out/fuzzlogs-explore/$name.log"
    return 1
  fi
}
export -f explore_one; export out here seconds
status=0
find "$dir" -maxdepth 1 -name '*_fuzz' -type f -perm -u+x | sort |
  xargs -P "$(nproc)" -I{} bash -c 'explore_one "$1" </dev/null' _ {} || status=1
rm -rf "$MARROW_FUZZ_TMP"
exit $status

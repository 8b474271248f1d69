#!/usr/bin/env bash
# Long random exploration of every fuzz target, for a developer (./test.sh runs the fixed,
# short one: tools/run_fuzz.sh). Each target runs SECONDS (default 300) from a fresh random
# seed, nproc targets at a time, on the committed corpus and what earlier explorations kept
# (BUILD/fuzzwork-explore/<target>/). Run it whenever a reader or a fuzz harness changed, before
# committing. A failure leaves its input in BUILD/fuzzcrash-explore/: fix the fault, then
# commit the input as fuzz/corpus/<target>/<name>, so every later run replays it.
#   tools/fuzz_explore.sh [SECONDS] [BINDIR]    (BINDIR default build-asan/bin, built by
#   ./test.sh, or: cmake --build build-asan --target fuzz_targets)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}; dir=$(cd "${2:-$here/build-asan/bin}" && pwd)
out=$(cd "$dir/.." && pwd)
source "$here/tools/fuzz_common.sh"
export MARROW_FUZZ_TMP="$out/fuzztmp-explore"
rm -rf "$MARROW_FUZZ_TMP"; mkdir -p "$MARROW_FUZZ_TMP"
explore_one() { fuzz_one "$1" "$out" "-explore" -seed=0 -max_total_time="$seconds"; }
export -f explore_one fuzz_one; export out seconds
status=0
find "$dir" -maxdepth 1 -name '*_fuzz' -type f -perm -u+x | sort |
  xargs -P "$(nproc)" -I{} bash -c 'explore_one "$1" </dev/null' _ {} || status=1
rm -rf "$MARROW_FUZZ_TMP"
exit $status

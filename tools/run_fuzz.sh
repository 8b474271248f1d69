#!/usr/bin/env bash
# The fuzz stage of ./test.sh: the same answer for the same tree. Every target first runs
# its committed corpus (fuzz/corpus/<target>/: each input a target has ever failed on, and
# whatever else was kept), then a fixed-seed exploration of a fixed number of runs from its
# built-in seeds and that corpus. Nothing carries over from an earlier run.
#   tools/run_fuzz.sh BINDIR [RUNS]      (RUNS: runs per target after the corpus, default 4000)
# Long random exploration is tools/fuzz_explore.sh.
#
# Fails on a crash, a hang, a sanitizer report, an allocation past the limit, or a scratch
# file left behind: each target writes its files in a folder of its own under the run's
# scratch folder (fuzz/fuzz_scratch.h) and removes it when it exits. Crash files go to
# BINDIR/../fuzzcrash/, never the working folder.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "$1" && pwd); runs=${2:-4000}
out=$(cd "$dir/.." && pwd)
rm -rf "$out/fuzzwork" "$out/fuzzlogs" "$out/fuzzcrash"
export MARROW_FUZZ_TMP="$out/fuzztmp"
rm -rf "$MARROW_FUZZ_TMP"; mkdir -p "$MARROW_FUZZ_TMP"

# The address space laid out the same in every run (where the machine allows it): the
# sanitizer's heap addresses, which some code orders or hashes by, steer no branch apart.
FUZZ_WRAP=
setarch "$(uname -m)" -R true 2>/dev/null && FUZZ_WRAP="setarch $(uname -m) -R"
export FUZZ_WRAP

source "$here/tools/fuzz_common.sh"
# From seed 1, a fixed number of runs; the corpus folders are read once, never again.
run_one() { fuzz_one "$1" "$out" "" -seed=1 -runs="$runs" -reload=0; }
export -f run_one fuzz_one; export out runs
targets=$(find "$dir" -maxdepth 1 -name '*_fuzz' -type f -perm -u+x | sort)
[ -n "$targets" ] || { echo "fuzz: no target in $dir"; exit 1; }
status=0
echo "$targets" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$1" </dev/null' _ {} || status=1
shopt -s nullglob
for c in "$here"/fuzz/corpus/*/; do
  [ -x "$dir/$(basename "$c")" ] || { echo "fuzz: corpus $(basename "$c") has no target"; status=1; }
done
left=$(find "$MARROW_FUZZ_TMP" -mindepth 1 | head -20)
if [ "$status" -eq 0 ] && [ -n "$left" ]; then
  echo "fuzz: scratch files left behind:"; echo "$left"; status=1
fi
rm -rf "$MARROW_FUZZ_TMP"
exit $status

# What the fuzz runs share, sourced by tools/run_fuzz.sh and tools/fuzz_explore.sh.
#
# fuzz_one TARGET OUT TAG [OPTION...]: runs the libFuzzer program TARGET with the options on
# its work folder OUT/fuzzwork<TAG>/<name>/ (written: the seeds the target writes there and
# what the run keeps) and its committed corpus fuzz/corpus/<name>/ (read, never written),
# its log in OUT/fuzzlogs<TAG>/, an input it fails on in OUT/fuzzcrash<TAG>/. Prints one line;
# fails when the target does. A run holds the target to the limits below: an input that
# takes longer, or a process that grows past them, fails. FUZZ_WRAP, if set, is the command
# the target runs under (tools/run_fuzz.sh: setarch).
FUZZ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export FUZZ_ROOT
fuzz_one() {
  local t=$1 out=$2 tag=$3 name; shift 3
  name=$(basename "$t")
  local limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=0)
  local corpus=("$out/fuzzwork$tag/$name")
  mkdir -p "${corpus[0]}" "$out/fuzzlogs$tag" "$out/fuzzcrash$tag"
  [ -d "$FUZZ_ROOT/fuzz/corpus/$name" ] && corpus+=("$FUZZ_ROOT/fuzz/corpus/$name")
  local log="$out/fuzzlogs$tag/$name.log"
  if ${FUZZ_WRAP:-} "$t" "${corpus[@]}" "${limits[@]}" "$@" -artifact_prefix="$out/fuzzcrash$tag/$name-" >"$log" 2>&1; then
    echo "fuzz $name: ok ($(find "${corpus[0]}" -type f | wc -l) inputs in $out/fuzzwork$tag/$name)"
  else
    echo "fuzz $name: FAILED (its input in $out/fuzzcrash$tag/)"; tail -40 "$log"
    return 1
  fi
}

#!/usr/bin/env bash
# Installs what is missing, runs the source check (format), builds, checks each build's objects
# (layers from the headers each read, prints and files from the calls each makes), and runs
# every test: a normal build (g++), a sanitizer build (clang: ASan + UBSan,
# halting on the first report), whose libraries also serve the fuzz targets (their committed
# corpus, then a fixed-seed exploration), and a thread-sanitizer build (g++) of the tests
# around the audio thread. Every build it makes treats a warning as an error (MARROW_WERROR),
# so the tests build warning-free with both compilers. It ends with the CPU time each stage
# cost (user + system of every child).
#
# One stage alone: MARROW_STAGES="asan fuzz" ./test.sh (stages: checks normal bench asan fuzz
# tsan; a stage builds what it needs). One test program alone, once a stage has built it:
#   cd build && ctest -R '^tests_zindle_ux\.'      (or build-asan, build-tsan)
# and one suite or test: cd build/bin && ./tests_zindle_ux --gtest_filter='Scroll.*'
set -uo pipefail
cd "$(dirname "$0")"
tools/deps.sh || exit 1
JOBS=$(nproc)
STAGES=${MARROW_STAGES:-checks normal bench asan fuzz tsan}
status=0

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export MARROW_TEST_TMP="$PWD/build/testtmp"
TSAN_SUPP="$PWD/tools/tsan.supp"  # races inside uninstrumented OpenAL and Mesa's software GL driver

wants() { [[ " $STAGES " == *" $1 "* ]]; }

# CPU seconds of every child so far: the shell's `times` (second line: children's user and
# system), run in this shell itself, since a subshell starts with none.
mkdir -p build
cpu_now() {
  times >build/cpu.times
  CPU_NOW=$(awk 'END { t = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } printf "%.0f", t }' build/cpu.times)
}
cost_lines=()
cpu_now; last_cpu=$CPU_NOW
cost() {
  cpu_now
  cost_lines+=("$(printf '%-28s %6d s' "$1" $((CPU_NOW - last_cpu)))")
  last_cpu=$CPU_NOW
}

# Runs ctest in a build folder, its log kept there for the summary below, the shards' results
# in its testresults/.
# What the compiler read and the linker sees of each object of the layers, after each build
# of their sources: a header or a call may be in one build type's or one compiler's objects
# only (`#ifndef NDEBUG`, `#ifdef __clang__`). With targets, the objects those are made of.
check_build() {
  tools/check_layers.sh "$@" || status=1
  tools/check_io.sh "$@" || status=1
}

run_ctest() {
  local dir=$1; shift
  rm -rf "$dir/testresults"
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" "$@") 2>&1 | tee "$dir/ctest.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}

if wants checks; then
  tools/check_format.sh || status=1
  cost "source checks"
fi

if wants normal || wants bench; then
  echo "== normal build (g++)"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_WERROR=ON >/dev/null || exit 1
  cmake --build build -j "$JOBS" || exit 1
  cost "normal build"
  check_build build
  cost "build checks"
fi
if wants normal; then
  run_ctest build
  cost "normal tests"
fi

if wants bench; then
  echo "== benchmarks (a short run, to keep them working)"
  for b in build/bin/*_bench; do
    [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0.01 >/dev/null || { echo "FAILED: $b"; status=1; }
  done
  cost "benchmarks"
fi

if wants asan || wants fuzz; then
  # -O1: the sanitizers' own checks, at half the cost of unoptimised code; asserts stay on.
  echo "== sanitizer build (clang), with the fuzz targets"
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG=-O1 -DCMAKE_CXX_FLAGS_DEBUG=-O1 \
    -DMARROW_SANITIZE=ON -DMARROW_FUZZ=ON -DMARROW_WERROR=ON >/dev/null || exit 1
  cmake --build build-asan -j "$JOBS" || exit 1
  cost "sanitizer build"
  check_build build-asan
  cost "sanitizer build checks"
fi
if wants asan; then
  # The build's programs carry their own leak suppressions (tools/lsan.supp) and the options the
  # leak check needs (intercept_tls_get_addr=0: tests/tools/sanitizer_test.cpp), so nothing
  # here is needed for a clean run; this only makes the first report end the run at once.
  ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" run_ctest build-asan
  cost "sanitizer tests"
fi
if wants fuzz; then
  echo "== fuzz targets: committed corpus, then a fixed-seed exploration"
  tools/run_fuzz.sh build-asan/bin || status=1
  cost "fuzz targets"
fi

if wants tsan; then
  echo "== thread sanitizer build (g++), the tests around the audio threads"
  # Whole programs, and of the game's program only the suite that runs beside the producer.
  TSAN_PROGRAMS=(tests_duzozarer_synth tests_platform_audio tests_zindle_sound tests_marrowfest)
  TSAN_TESTS="^(tests_duzozarer_synth|tests_platform_audio|tests_zindle_sound|tests_marrowfest)\."
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_TSAN=ON -DMARROW_WERROR=ON >/dev/null || exit 1
  cmake --build build-tsan -j "$JOBS" --target "${TSAN_PROGRAMS[@]}" || exit 1
  cost "thread sanitizer build"
  check_build build-tsan "${TSAN_PROGRAMS[@]}"
  cost "thread sanitizer checks"
  TSAN_OPTIONS="halt_on_error=1:suppressions=$TSAN_SUPP" run_ctest build-tsan -R "$TSAN_TESTS"
  cost "thread sanitizer tests"
fi

# The output of each failed test again at the end, where a short excerpt of the log still
# shows it, and what a second run of it says (the status stays failed either way).
for dir in build build-asan build-tsan; do
  grep -q "The following tests FAILED" "$dir/ctest.log" 2>/dev/null || continue
  echo "== failed in $dir: their output"
  awk '/\*\*\*(Failed|Exception|Timeout)|Subprocess aborted|\*\*\*Not Run/ {on = 1; n = 0}
       /^ *Start +[0-9]+:/ {on = 0}
       on && n++ < 60' "$dir/ctest.log"
  echo "== failed in $dir: run once more"
  (cd "$dir" && ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" TSAN_OPTIONS="halt_on_error=1:suppressions=$TSAN_SUPP" \
    ctest --rerun-failed --output-on-failure 2>&1 |
    grep -E "Test +#|tests passed|Failure|Expected|Which is|Actual|ERROR|SUMMARY" | head -n 80)
done
cost "reruns of failed tests"

echo "== CPU time (user + system, every child)"
total_cpu=0
for line in "${cost_lines[@]}"; do
  echo "$line"
  total_cpu=$((total_cpu + $(echo "$line" | awk '{print $(NF-1)}')))
done
printf '%-28s %6d s on %d cores\n' "all" "$total_cpu" "$JOBS"

# One closing line over the tests of the stages that ran, from the results each shard wrote;
# a shard that failed without writing them (a crash, a timeout) counts as one failed test.
total=0; failed=0
for stage_dir in normal:build asan:build-asan tsan:build-tsan; do
  wants "${stage_dir%%:*}" || continue
  dir=${stage_dir#*:}
  grep -qE "tests passed, [0-9]+ tests failed out of [0-9]+" "$dir/ctest.log" 2>/dev/null || { status=1; continue; }
  for xml in "$dir"/testresults/*.xml; do
    [ -f "$xml" ] || continue
    read -r n f e < <(sed -nE 's/.*<testsuites tests="([0-9]+)" failures="([0-9]+)" disabled="[0-9]+" errors="([0-9]+)".*/\1 \2 \3/p' "$xml" | head -n 1)
    total=$((total + ${n:-0})); failed=$((failed + ${f:-0} + ${e:-0}))
  done
  while read -r shard; do
    [ -f "$dir/testresults/$shard.xml" ] && continue
    total=$((total + 1)); failed=$((failed + 1))
  done < <(sed -n '/The following tests FAILED/,$p' "$dir/ctest.log" | sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) .*/\1/p')
done
[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1
echo "tests: $((total - failed)) passed, $failed failed"
exit $status

#!/usr/bin/env bash
# Installs what is missing, runs the source checks (layers, prints and file writes, format),
# builds, and runs every test: a normal build, a sanitizer build (ASan + UBSan, halting on the
# first report), a thread-sanitizer build of the tests around the audio thread and a short run
# of every fuzz target. Every build it makes treats a warning as an error (MARROW_WERROR).
set -uo pipefail
cd "$(dirname "$0")"
tools/deps.sh || exit 1
JOBS=$(nproc)
status=0

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# The software GL rasterises on the calling thread: the benchmarks and fuzz targets too, not
# only the test programs (whose main sets it).
export LP_NUM_THREADS=0
export MARROW_TEST_TMP="$PWD/build/testtmp"

tools/check_layers.sh || status=1
tools/check_io.sh || status=1
tools/check_format.sh || status=1

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_WERROR=ON >/dev/null || exit 1
cmake --build build -j "$JOBS" || exit 1
(cd build && ctest --output-on-failure -j "$JOBS") 2>&1 | tee build/ctest.log; [ "${PIPESTATUS[0]}" -eq 0 ] || status=1

echo "== benchmarks (a short run, to keep them working)"
for b in build/bin/*_bench; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null || { echo "FAILED: $b"; status=1; }
done

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMARROW_SANITIZE=ON -DMARROW_WERROR=ON >/dev/null || exit 1
cmake --build build-asan -j "$JOBS" || exit 1
# The build's programs carry their own leak suppressions (tools/lsan.supp) and the options the
# leak check needs (intercept_tls_get_addr=0: tests/tools/sanitizer_test.cpp), so nothing
# here is needed for a clean run; this only makes the first report end the run at once.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
(cd build-asan && ctest --output-on-failure -j "$JOBS") 2>&1 | tee build-asan/ctest.log; [ "${PIPESTATUS[0]}" -eq 0 ] || status=1

echo "== thread sanitizer build (the tests around the audio threads)"
# Whole programs, and of the game's program only the suite that runs beside the producer.
TSAN_PROGRAMS=(tests_duzozarer_synth tests_platform_audio tests_zindle_sound tests_marrowfest)
TSAN_TESTS="^(tests_duzozarer_synth|tests_platform_audio|tests_zindle_sound)\.|^tests_marrowfest\.GameWithProducer\."
TSAN_SUPP="$PWD/tools/tsan.supp"  # races inside uninstrumented OpenAL and Mesa's software GL driver
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_TSAN=ON -DMARROW_WERROR=ON >/dev/null || exit 1
cmake --build build-tsan -j "$JOBS" --target "${TSAN_PROGRAMS[@]}" || exit 1
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1:suppressions=$TSAN_SUPP" ctest --output-on-failure -j "$JOBS" \
  -R "$TSAN_TESTS") 2>&1 | tee build-tsan/ctest.log; [ "${PIPESTATUS[0]}" -eq 0 ] || status=1

echo "== fuzz targets"
if ls fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROW_FUZZ=ON -DMARROW_WERROR=ON >/dev/null || exit 1
  cmake --build build-fuzz -j "$JOBS" || exit 1
  tools/run_fuzz.sh build-fuzz/bin "${FUZZ_SECONDS:-20}" || status=1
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
  (cd "$dir" && TSAN_OPTIONS="halt_on_error=1:suppressions=$TSAN_SUPP" ctest --rerun-failed --output-on-failure 2>&1 |
    grep -E "Test +#|tests passed|Failure|Expected|Which is|Actual|ERROR|SUMMARY" | head -n 80)
done

# One closing line over the three test runs.
total=0; failed=0
for log in build/ctest.log build-asan/ctest.log build-tsan/ctest.log; do
  line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$log" 2>/dev/null | tail -1)
  [ -n "$line" ] || { status=1; continue; }
  f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
  n=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
  total=$((total + n)); failed=$((failed + f))
done
[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1
echo "tests: $((total - failed)) passed, $failed failed"
exit $status

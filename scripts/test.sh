#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
# RERIZOR_BULLET_MT=1: test over Bullet built with thread support (install-deps.sh builds it).
bullet_mt=OFF
if [ "${RERIZOR_BULLET_MT:-0}" = 1 ]; then bullet_mt=ON; fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRERIZOR_SANITIZE=ON \
  -DRERIZOR_BENCH=OFF -DRERIZOR_BULLET_MT=$bullet_mt >/dev/null
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
# Every test program runs its tests in a shuffled order; RERIZOR_TEST_SEED repeats an order.
seed=${RERIZOR_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "Test order seed: $seed (RERIZOR_TEST_SEED=$seed scripts/test.sh repeats it)"
export GTEST_RANDOM_SEED=$seed
log=build-test/ctest-output.log
if ! ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 900 2>&1 | tee "$log"; then
  # The leak checker's own stop-the-world tracer now and then crashes at exit ("Tracer caught
  # signal 11"), after every test of the program passed: the leak check never ran, so that
  # program runs once more to get one. Any other failure fails the run.
  failed=$(grep -c . build-test/Testing/Temporary/LastTestsFailed.log || true)
  crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$log" || true)
  if [ "$failed" -gt 0 ] && [ "$failed" = "$crashed" ]; then
    echo "The leak checker crashed in $failed test program(s); running them again."
    ctest --test-dir build-test --rerun-failed --output-on-failure --timeout 900
  else
    exit 1
  fi
fi

# The fuzz targets of the readers of outside input, built with clang and libFuzzer, each for a
# bounded number of new inputs (scripts/fuzz.sh runs them without bound). Only the readers and
# the engine are compiled here.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DRERIZOR_FUZZ=ON -DRERIZOR_TESTS=OFF -DRERIZOR_BENCH=OFF \
  >/dev/null
cmake --build build-fuzz -j "$jobs" --target rerizor_fuzz_all
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure --timeout 300

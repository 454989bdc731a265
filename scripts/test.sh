#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRERIZOR_SANITIZE=ON \
  -DRERIZOR_BENCH=OFF >/dev/null
cmake --build build-test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
# Every test program runs its tests in a shuffled order; RERIZOR_TEST_SEED repeats an order.
seed=${RERIZOR_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "Test order seed: $seed (RERIZOR_TEST_SEED=$seed scripts/test.sh repeats it)"
export GTEST_RANDOM_SEED=$seed
ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 300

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
ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 900

# The fuzz targets of the readers of outside input, built with clang and libFuzzer, each for a
# bounded number of new inputs (scripts/fuzz.sh runs them without bound). Only the readers and
# the engine are compiled here.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DRERIZOR_FUZZ=ON -DRERIZOR_TESTS=OFF -DRERIZOR_BENCH=OFF \
  >/dev/null
cmake --build build-fuzz -j "$jobs" --target rerizor_fuzz_all
ctest --test-dir build-fuzz -j "$jobs" --output-on-failure --timeout 300

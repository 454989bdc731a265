#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer, all targets side by side.
#   scripts/fuzz.sh              until interrupted
#   scripts/fuzz.sh 600          600 seconds each
#   scripts/fuzz.sh 600 save     only the named targets
# Builds the clang fuzz configuration in build-fuzz (FUZZ_BUILD to change). New inputs are kept
# in build-fuzz/fuzz-corpus/<target>, crashes in build-fuzz/fuzz-crashes/<target>, and each
# target's output in build-fuzz/fuzz-logs/<target>.log; the last lines sum up what each tried.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-0}"
shift || true
build="${FUZZ_BUILD:-build-fuzz}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(save legacy_save project_record network_priority prefs
  scene_file ad_sandbox settings)

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DRERIZOR_FUZZ=ON -DRERIZOR_TESTS=OFF -DRERIZOR_BENCH=OFF \
  >/dev/null
cmake --build "$build" -j "$(nproc)" --target rerizor_fuzz_all

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/fuzz-logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-crashes/$t"
  "$build/tests/fuzz/fuzz_$t" "$build/fuzz-corpus/$t" "tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=8192 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-crashes/$t/" -print_final_stats=1 \
    >"$build/fuzz-logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_${targets[$i]}: FAILED (see $build/fuzz-logs/${targets[$i]}.log)"
    status=1
  fi
done
for t in "${targets[@]}"; do
  runs=$(grep -a "stat::number_of_executed_units" "$build/fuzz-logs/$t.log" | awk '{print $2}')
  cov=$(grep -a "cov:" "$build/fuzz-logs/$t.log" | tail -1 | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  echo "fuzz_$t: ${runs:-?} inputs, coverage ${cov:-?} edges"
done
exit $status

#!/usr/bin/env bash
# The ad-fault table, before and after the mediation was mended against the faults.
#
#   scripts/fault-table-before.sh [AFTER_BUILD_DIR] [BEFORE_BUILD_DIR]
#
# "Before" is a real run: the mediation as it stood in the commit before the mends, in a
# temporary worktree, with the ad sandbox that plays the faults (the stand-ins of
# platform/sdk/ and the main-thread queue they answer through, from the mends' commit) and
# this tree's tests/mediation/SandboxFaultTest.cpp. "After" is the same file in this tree.
# Each row runs alone on each side (a crash costs one row). Prints one Markdown table: per row
# "pass", or the first check that failed (its source line), or the crash's first line.
# Builds are Debug with the sanitizers, as the test suite's; JOBS sets the build's jobs (4).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
after_build=${1:-$repo/build}
before_build=${2:-$repo/build-fault-table-before}
jobs=${JOBS:-4}
# The commit that taught the sandbox the faults and mended the mediation against them.
mends=${RZ_MENDS_COMMIT:-bb5c0efd465650192915842f33092ac8a473a189}

git -C "$repo" cat-file -e "$mends^{commit}" 2>/dev/null || {
    echo "fault-table-before: commit $mends is not in this repository" >&2
    exit 2
}

tmp=$(mktemp -d)
# A fixed place for the old sources, so that ccache serves the next run.
worktree=$before_build.src
cleanup_worktree() {
    git -C "$repo" worktree remove --force "$worktree" >/dev/null 2>&1 || rm -rf "$worktree"
    git -C "$repo" worktree prune
}
cleanup() {
    cleanup_worktree
    rm -rf "$tmp"
}
trap cleanup EXIT

echo "fault-table-before: the mediation of $(git -C "$repo" rev-parse --short "$mends^") in $worktree" >&2
cleanup_worktree
git -C "$repo" worktree add --detach --quiet "$worktree" "$mends^"
git -C "$worktree" checkout --quiet "$mends" -- platform/sdk platform/engine/MainThread.h \
    platform/engine/MainThread.cpp
# The consent platform keeps the events the old mediation listens to (they did not yet carry
# the choice) and learns only the sandbox's fault of a platform that never answers.
git -C "$worktree" checkout --quiet "$mends^" -- platform/sdk/ConsentPlatform.h \
    platform/sdk/ConsentPlatform.cpp
sed -i '/started without a publisher code/a\    if (Settings().neverAnswers) return;' \
    "$worktree/platform/sdk/ConsentPlatform.cpp"
grep -q 'Settings().neverAnswers' "$worktree/platform/sdk/ConsentPlatform.cpp"
find "$worktree/tests/mediation" -name '*.cpp' -delete
# The consent classes lived in mediation/ then.
sed 's|#include "analytics/Pivra_|#include "mediation/Pivra_|' \
    "$repo/tests/mediation/SandboxFaultTest.cpp" >"$worktree/tests/mediation/SandboxFaultTest.cpp"

configure() {  # SOURCE BUILD
    [[ -f $2/build.ninja ]] && return 0
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRERIZOR_SANITIZE=ON \
        -DRERIZOR_BENCH=OFF "${launcher[@]}" >/dev/null
}
for side in "$worktree:$before_build" "$repo:$after_build"; do
    configure "${side%%:*}" "${side#*:}"
    echo "fault-table-before: building test_mediation in ${side#*:}" >&2
    cmake --build "${side#*:}" -j "$jobs" --target test_mediation >"$tmp/build.log" 2>&1 || {
        tail -40 "$tmp/build.log" >&2
        exit 1
    }
done

export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One row on one side: "pass", the first failed check, or the crash.
verdict() {  # BUILD SOURCE ROW
    local out=$tmp/row.log status=0
    timeout 300 "$1/tests/mediation/test_mediation" --gtest_filter="$3" >"$out" 2>&1 || status=$?
    if [[ $status == 0 ]] && grep -q '^\[  PASSED  \] 1 test' "$out"; then
        echo pass
        return
    fi
    local where
    where=$(grep -m1 -oE '[^ ]*SandboxFaultTest\.cpp:[0-9]+: Failure' "$out" || true)
    if [[ -n $where ]]; then
        local line=${where%: Failure} check actual
        line=${line##*:}
        check=$(sed -n "${line}p" "$2/tests/mediation/SandboxFaultTest.cpp" | sed 's/^ *//')
        # The value the check saw, as Google Test prints it under the failure.
        actual=$(sed -n "/SandboxFaultTest\.cpp:$line: Failure/,/^Google Test trace:/p" "$out" |
            sed -n -E 's/.*(actual|Actual|Which is): (.*)/\2/p' | head -1)
        echo "fails: \`$check\`${actual:+ (saw $actual)}" | sed 's/|/\\|/g'
        return
    fi
    [[ $status == 124 ]] && { echo "hangs (killed after 300 s)"; return; }
    echo "crashes: $(grep -m1 -oE 'runtime error: .*|ERROR: AddressSanitizer: [^ ]*' "$out" ||
        echo "exit code $status")"
}

rows=$("$after_build/tests/mediation/test_mediation" --gtest_list_tests --gtest_filter='Faults/*' |
    awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
echo "| row | before the mends | after |"
echo "|---|---|---|"
for row in $rows; do
    echo "| ${row##*/} | $(verdict "$before_build" "$worktree" "$row") | $(verdict "$after_build" "$repo" "$row") |"
done

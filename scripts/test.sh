#!/usr/bin/env bash
# Builds Diz against Qt 5 twice (plain, and with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs every test under CTest, headless, then
# builds and checks the Debian package; then the same against Qt 6 (build/test6,
# build/asan6, build/package6). The fuzz targets run the fixed way against
# Qt 5, after its package (every seed and corpus input, then a fixed number of
# new inputs from a fixed seed: the same code gives the same result), and
# replay every seed and corpus input against Qt 6 at the end. One step at a time: each uses every core.
# Prints each step's time at the end. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

JOBS=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

run_suite() {
    local dir=$1; shift
    echo "=== ${dir}: configure and build"
    cmake -S . -B "${dir}" -DCMAKE_BUILD_TYPE=Debug "$@"
    cmake --build "${dir}" -j "${JOBS}"
    echo "=== ${dir}: tests"
    ctest --test-dir "${dir}" --output-on-failure -j "${JOBS}"
}

times=()
# Runs one step and notes how long it took.
step() {
    local name=$1; shift
    local start=${SECONDS}
    "$@"
    times+=("$(printf '%-28s %4d:%02d' "${name}" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}

step "Qt 5 tests" run_suite build/test -DDIZ_QT_MAJOR=5
step "Qt 5 sanitizer tests" run_suite build/asan -DDIZ_QT_MAJOR=5 -DDIZ_SANITIZE=ON
step "Qt 5 package" scripts/package-test.sh --qt 5
step "Qt 5 fuzzing" scripts/fuzz.sh --fixed
step "Qt 6 tests" run_suite build/test6 -DDIZ_QT_MAJOR=6
step "Qt 6 sanitizer tests" run_suite build/asan6 -DDIZ_QT_MAJOR=6 -DDIZ_SANITIZE=ON
step "Qt 6 package" scripts/package-test.sh --qt 6
step "Qt 6 fuzz corpus replay" scripts/fuzz.sh --replay --qt 6

echo "=== times (minutes:seconds)"
printf '%s\n' "${times[@]}"
echo "test.sh: passed"

#!/usr/bin/env bash
# Builds Diz twice (plain, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test under CTest, headless, then builds and checks the Debian
# package and runs the fuzz targets the fixed way (every seed and corpus input,
# then a fixed number of new inputs from a fixed seed): the same code gives
# the same result. Exits non-zero on any failure.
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

run_suite build/test
run_suite build/asan -DDIZ_SANITIZE=ON
scripts/package-test.sh
scripts/fuzz.sh --fixed

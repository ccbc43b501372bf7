#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer) in build/fuzz and runs each for
# FUZZ_SECONDS (default 60) on a scratch copy of its seed corpus. Exits
# non-zero on any crash, leak, sanitizer report, failed invariant or timeout;
# the crashing input is left in build/fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh                 all targets
#   scripts/fuzz.sh fuzz_rangefile  only the named ones
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

scripts/deps.sh clang libclang-rt-dev

SECONDS_EACH=${FUZZ_SECONDS:-60}
# An input that takes this long is a hang.
INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-25}
JOBS=$(nproc 2>/dev/null || echo 2)
BUILD=build/fuzz

echo "=== ${BUILD}: configure and build"
cmake -S . -B "${BUILD}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDIZ_FUZZ=ON -DDIZ_BUILD_TESTS=OFF
cmake --build "${BUILD}" -j "${JOBS}" --target diz-fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "${src}" .cpp)"); done
fi

SCRATCH=$(mktemp -d)
trap 'rm -rf "${SCRATCH}"' EXIT
# The targets make their own temporary working directories; keep them in the scratch area.
export TMPDIR=${SCRATCH}
export QT_QPA_PLATFORM=offscreen
cat tests/lsan.supp fuzz/lsan.supp > "${SCRATCH}/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=${SCRATCH}/lsan.supp:print_suppressions=0

failed=()
for t in "${targets[@]}"; do
    exe="${ROOT}/${BUILD}/fuzz/${t}"
    seeds="${ROOT}/fuzz/seeds/${t}"
    corpus="${SCRATCH}/corpus-${t}"
    artifacts="${ROOT}/${BUILD}/artifacts/${t}"
    log="${ROOT}/${BUILD}/${t}.log"
    mkdir -p "${corpus}" "${artifacts}"
    # The run adds inputs to the scratch copy, never to the repository's seeds.
    [ -d "${seeds}" ] && cp -r "${seeds}/." "${corpus}/"
    echo "=== ${t}: ${SECONDS_EACH} s"
    # Absolute paths: the targets change their working directory.
    if "${exe}" -max_total_time="${SECONDS_EACH}" -timeout="${INPUT_TIMEOUT}" \
            -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="${artifacts}/" \
            "${corpus}" > "${log}" 2>&1; then
        grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec)' "${log}" || true
    else
        echo "FAILED: ${t}; log ${log}, inputs in ${artifacts}/"
        grep -E 'ERROR|invariant failed|runtime error|timeout|Test unit written' "${log}" | head -20 || true
        failed+=("${t}")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "Fuzzing passed: ${targets[*]}"

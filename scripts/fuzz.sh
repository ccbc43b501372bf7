#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer) in build/fuzz and runs each for
# FUZZ_SECONDS (default 60), starting from its hand-written seeds
# (fuzz/seeds/<target>/) and the corpus earlier runs found (fuzz/corpus/<target>/),
# with its dictionary (fuzz/<target>.dict). The timed run leaves leak checking
# out (it would run every input twice and more); a second pass then runs every
# input of the final corpus once with leak checking. Exits non-zero on any
# crash, leak, sanitizer report, failed invariant or timeout; the crashing input
# is left in build/fuzz/artifacts/<target>/. Prints, per target, the inputs run
# per second and the coverage reached (libFuzzer's cov: edges, ft: features).
#
#   scripts/fuzz.sh                  all targets
#   scripts/fuzz.sh fuzz_rangefile   only the named ones
#   scripts/fuzz.sh --merge [...]    also minimise the corpus with what the run
#                                    found and write it back to fuzz/corpus/
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

MERGE=0
targets=()
for arg in "$@"; do
    case "${arg}" in
        --merge) MERGE=1 ;;
        -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) targets+=("${arg}") ;;
    esac
done

scripts/deps.sh clang libclang-rt-dev

SECONDS_EACH=${FUZZ_SECONDS:-60}
# An input that takes this long is a hang.
INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-25}
# Reply streams, settings files and range files may grow this far.
MAX_LEN=${FUZZ_MAX_LEN:-4096}
JOBS=$(nproc 2>/dev/null || echo 2)
BUILD=build/fuzz

echo "=== ${BUILD}: configure and build"
cmake -S . -B "${BUILD}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDIZ_FUZZ=ON -DDIZ_BUILD_TESTS=OFF > "${BUILD}.configure.log" 2>&1 \
    || { cat "${BUILD}.configure.log"; exit 1; }
cmake --build "${BUILD}" -j "${JOBS}" --target diz-fuzzers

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

# "cov: N ft: N corp: N/size" and "exec/s: N" of libFuzzer's last status line.
summary() {
    local line
    line=$(grep -E '^#[0-9]+[[:space:]]+(DONE|INITED|pulse|NEW|REDUCE)' "$1" | tail -1 || true)
    local cov ft corp
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<< "${line}")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<< "${line}")
    corp=$(sed -nE 's/.* corp: ([0-9]+)\/.*/\1/p' <<< "${line}")
    local runs rate
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$1")
    rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$1")
    printf '%-20s %8s inputs %6s inputs/s   cov %5s  ft %6s  corpus %5s\n' \
        "$2" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}"
}

failed=()
results=()
for t in "${targets[@]}"; do
    exe="${ROOT}/${BUILD}/fuzz/${t}"
    seeds="${ROOT}/fuzz/seeds/${t}"
    kept="${ROOT}/fuzz/corpus/${t}"
    dict="${ROOT}/fuzz/${t}.dict"
    corpus="${SCRATCH}/corpus-${t}"
    artifacts="${ROOT}/${BUILD}/artifacts/${t}"
    log="${ROOT}/${BUILD}/${t}.log"
    leaklog="${ROOT}/${BUILD}/${t}.leaks.log"
    mkdir -p "${corpus}" "${artifacts}" "${kept}"
    # New inputs go to the scratch directory (the first); the repository's are only read.
    inputs=("${corpus}" "${kept}")
    [ -d "${seeds}" ] && inputs+=("${seeds}")
    options=(-timeout="${INPUT_TIMEOUT}" -rss_limit_mb=4096 -max_len="${MAX_LEN}"
             -artifact_prefix="${artifacts}/")
    [ -f "${dict}" ] && options+=(-dict="${dict}")

    echo "=== ${t}: ${SECONDS_EACH} s"
    # Absolute paths: the targets change their working directory.
    if ! "${exe}" "${options[@]}" -max_total_time="${SECONDS_EACH}" -detect_leaks=0 -print_final_stats=1 \
            "${inputs[@]}" > "${log}" 2>&1; then
        echo "FAILED: ${t}; log ${log}, inputs in ${artifacts}/"
        grep -E 'ERROR|invariant failed|runtime error|timeout|Test unit written' "${log}" | head -20 || true
        failed+=("${t}")
        continue
    fi
    results+=("$(summary "${log}" "${t}")")

    # Every input of the final corpus once more, now with leak checking.
    if ! "${exe}" "${options[@]}" -runs=0 -detect_leaks=1 "${inputs[@]}" > "${leaklog}" 2>&1; then
        echo "FAILED (leak pass): ${t}; log ${leaklog}, inputs in ${artifacts}/"
        grep -E 'ERROR|invariant failed|runtime error|Test unit written' "${leaklog}" | head -20 || true
        failed+=("${t}")
        continue
    fi

    if [ "${MERGE}" = 1 ]; then
        # The smallest set of inputs that covers all that the seeds, the kept
        # corpus and this run reached; what the seeds hold already is not kept twice.
        merged="${SCRATCH}/merged-${t}"
        mkdir -p "${merged}"
        if ! "${exe}" -merge=1 -max_len="${MAX_LEN}" -timeout="${INPUT_TIMEOUT}" -detect_leaks=0 \
                "${merged}" "${inputs[@]:1}" "${corpus}" > "${ROOT}/${BUILD}/${t}.merge.log" 2>&1; then
            echo "FAILED (merge): ${t}; log ${ROOT}/${BUILD}/${t}.merge.log"
            failed+=("${t}")
            continue
        fi
        if [ -d "${seeds}" ]; then
            for s in "${seeds}"/*; do
                rm -f "${merged}/$(sha1sum "${s}" | cut -d' ' -f1)"
            done
        fi
        rm -rf "${kept}"
        mkdir -p "${kept}"
        cp "${merged}"/* "${kept}/" 2>/dev/null || true
        echo "    corpus kept: $(ls "${kept}" | wc -l) inputs in fuzz/corpus/${t}/"
    fi
done

echo "=== results (${SECONDS_EACH} s each, without leak checking; leaks checked over the final corpus)"
for r in "${results[@]}"; do echo "${r}"; done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "Fuzzing passed: ${targets[*]}"

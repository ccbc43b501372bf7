#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, LeakSanitizer) in build/fuzz and runs them from
# their hand-written seeds (fuzz/seeds/<target>/) and the corpus earlier runs
# found (fuzz/corpus/<target>/), with their dictionaries (fuzz/<target>.dict).
#
#   scripts/fuzz.sh --fixed [target...]
#       The test command's run, with nothing left to chance but the scheduler: every
#       seed and corpus input once with leak checking, then a fixed number of
#       new inputs per target (FUZZ_RUNS, or the target's own count) mutated
#       from libFuzzer seed FUZZ_SEED (default 1), and what those found once
#       more with leak checking.
#   scripts/fuzz.sh --replay [target...]
#       Every seed and corpus input once with leak checking, nothing new.
#   scripts/fuzz.sh [--merge] [target...]
#       Exploration: each target for FUZZ_SECONDS (default 60) without leak
#       checking, then every input of the final corpus once with it. --merge
#       (either mode) also minimises the corpus with what the run found and
#       writes it back to fuzz/corpus/; what exploration finds belongs there.
#   --qt 6 (any mode) builds against Qt 6, in build/fuzz6; Qt 5 is the default.
#
# Exits non-zero on any crash, leak, sanitizer report, failed invariant or
# timeout; the crashing input is left in build/fuzz/artifacts/<target>/.
# Prints, per target, the inputs run per second and the coverage reached
# (libFuzzer's cov: edges, ft: features).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

FIXED=0
REPLAY=0
MERGE=0
QT=5
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --fixed) FIXED=1 ;;
        --replay) FIXED=1; REPLAY=1 ;;
        --merge) MERGE=1 ;;
        --qt) QT=${2:-}; shift ;;
        -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "unknown option $1; see $0 --help" >&2; exit 2 ;;
        *) targets+=("$1") ;;
    esac
    shift
done
case "${QT}" in
    5) BUILD=build/fuzz ;;
    6) BUILD=build/fuzz6 ;;
    *) echo "--qt ${QT}: 5 or 6" >&2; exit 2 ;;
esac

scripts/deps.sh clang libclang-rt-dev

SECONDS_EACH=${FUZZ_SECONDS:-60}
SEED=${FUZZ_SEED:-1}
# New inputs per target in the fixed run: a few minutes for all four on two cores.
declare -A FIXED_RUNS=(
    [fuzz_devicereplies]=12000
    [fuzz_rangefile]=25000
    [fuzz_replymatcher]=300000
    [fuzz_settingsfile]=14000
)
# An input that takes this long is a hang.
INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-25}
# Reply streams, settings files and range files may grow this far.
MAX_LEN=${FUZZ_MAX_LEN:-4096}
JOBS=$(nproc 2>/dev/null || echo 2)

echo "=== ${BUILD}: configure and build"
mkdir -p "$(dirname "${BUILD}")"
cmake -S . -B "${BUILD}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDIZ_FUZZ=ON -DDIZ_BUILD_TESTS=OFF -DDIZ_QT_MAJOR="${QT}" > "${BUILD}.configure.log" 2>&1 \
    || { cat "${BUILD}.configure.log"; exit 1; }
cmake --build "${BUILD}" -j "${JOBS}" --target diz-fuzzers

if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "${src}" .cpp)"); done
fi

if [ "${FIXED}" = 1 ]; then
    # The same path every time: the targets' work follows its length.
    SCRATCH=${ROOT}/${BUILD}/scratch
    rm -rf "${SCRATCH}"
    mkdir -p "${SCRATCH}"
else
    SCRATCH=$(mktemp -d)
fi
trap 'rm -rf "${SCRATCH}"' EXIT
# The targets make their own temporary working directories; keep them in the scratch area.
export TMPDIR=${SCRATCH}
export QT_QPA_PLATFORM=offscreen
cat tests/lsan.supp fuzz/lsan.supp > "${SCRATCH}/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=${SCRATCH}/lsan.supp:print_suppressions=0

# The fixed run takes the same path through the program each time: Qt's
# hashes unseeded, and addresses (which order pointer-keyed hashes) the same
# where the kernel lets a process turn their randomisation off.
run=()
if [ "${FIXED}" = 1 ]; then
    export QT_HASH_SEED=0
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        run=(setarch "$(uname -m)" -R)
    fi
fi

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

# Runs one libFuzzer pass: name, log, then the target's arguments. Says why it failed.
pass() {
    local name=$1 log=$2; shift 2
    if "${run[@]}" "$@" > "${log}" 2>&1; then
        return 0
    fi
    echo "FAILED (${name}): ${t}; log ${log}, inputs in ${artifacts}/"
    grep -E 'ERROR|invariant failed|runtime error|timeout|Test unit written' "${log}" | head -20 || true
    return 1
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
    if [ ! -x "${exe}" ]; then
        echo "FAILED: no fuzz target ${t}"
        failed+=("${t}")
        continue
    fi
    mkdir -p "${corpus}" "${artifacts}" "${kept}"
    if [ "${FIXED}" = 1 ]; then
        export DIZ_FUZZ_WORK_DIR=${SCRATCH}/work-${t}
        mkdir -p "${DIZ_FUZZ_WORK_DIR}"
    fi
    # New inputs go to the scratch directory (the first); the repository's are only read.
    inputs=("${corpus}" "${kept}")
    [ -d "${seeds}" ] && inputs+=("${seeds}")
    options=(-timeout="${INPUT_TIMEOUT}" -rss_limit_mb=4096 -max_len="${MAX_LEN}"
             -artifact_prefix="${artifacts}/")
    [ -f "${dict}" ] && options+=(-dict="${dict}")

    if [ "${FIXED}" = 1 ]; then
        # libFuzzer counts the corpus it starts from among its runs.
        known=$(find "${inputs[@]}" -type f | wc -l)
        fresh=${FUZZ_RUNS:-${FIXED_RUNS[${t}]:-1000}}
        if [ "${REPLAY}" = 1 ]; then
            echo "=== ${t}: ${known} seeds and corpus inputs"
        else
            echo "=== ${t}: ${known} seeds and corpus inputs, then ${fresh} new inputs from seed ${SEED}"
        fi
        # Absolute paths: the targets change their working directory.
        pass replay "${ROOT}/${BUILD}/${t}.replay.log" \
            "${exe}" "${options[@]}" -runs=0 -detect_leaks=1 "${inputs[@]}" || { failed+=("${t}"); continue; }
        if [ "${REPLAY}" = 1 ]; then
            results+=("$(printf '%-20s %8s inputs replayed' "${t}" "${known}")")
            continue
        fi
        pass fuzz "${log}" "${exe}" "${options[@]}" -seed="${SEED}" -runs=$((known + fresh)) \
            -detect_leaks=0 -print_final_stats=1 "${inputs[@]}" || { failed+=("${t}"); continue; }
        results+=("$(summary "${log}" "${t}")")
        # What the run found, once more with leak checking.
        if [ -n "$(ls -A "${corpus}")" ]; then
            pass "leak pass" "${leaklog}" "${exe}" "${options[@]}" -runs=0 -detect_leaks=1 "${corpus}" \
                || { failed+=("${t}"); continue; }
        fi
    else
        echo "=== ${t}: ${SECONDS_EACH} s"
        pass fuzz "${log}" "${exe}" "${options[@]}" -max_total_time="${SECONDS_EACH}" -detect_leaks=0 \
            -print_final_stats=1 "${inputs[@]}" || { failed+=("${t}"); continue; }
        results+=("$(summary "${log}" "${t}")")
        # Every input of the final corpus once more, now with leak checking.
        pass "leak pass" "${leaklog}" "${exe}" "${options[@]}" -runs=0 -detect_leaks=1 "${inputs[@]}" \
            || { failed+=("${t}"); continue; }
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

if [ "${REPLAY}" = 1 ]; then
    echo "=== results (every seed and corpus input once, leak checked; Qt ${QT})"
elif [ "${FIXED}" = 1 ]; then
    echo "=== results (seed ${SEED}, without leak checking; leaks checked over every seed, corpus input and new find)"
else
    echo "=== results (${SECONDS_EACH} s each, without leak checking; leaks checked over the final corpus)"
fi
for r in "${results[@]}"; do echo "${r}"; done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "Fuzzing passed: ${targets[*]}"

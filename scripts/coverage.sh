#!/usr/bin/env bash
# Line coverage of the program's code by the whole test suite and the fuzz
# corpora. Builds with clang's source-based coverage in build/coverage, runs
# every CTest case (headless), replays every input of fuzz/seeds/ and
# fuzz/corpus/ through its fuzz target (each input once, through a small
# replay main instead of libFuzzer), and prints the share of lines run per
# folder of the program (model/, link/, control/, widgets/, app/) and of the
# simulator (tools/), and per file with -v.
#
#   scripts/coverage.sh        build, run, print the table
#   scripts/coverage.sh -v     also every file
#   COVERAGE_SKIP_RUN=1 scripts/coverage.sh   print the table of the last run again
#
# The per-file HTML report is left in build/coverage/html/index.html.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

VERBOSE=0
[ "${1:-}" = "-v" ] && VERBOSE=1

scripts/deps.sh clang llvm pkg-config qtbase5-dev libqt5serialport5-dev

BUILD=build/coverage
PROFILES=${ROOT}/${BUILD}/profiles
JOBS=$(nproc 2>/dev/null || echo 2)
FLAGS="-fprofile-instr-generate -fcoverage-mapping"

if [ "${COVERAGE_SKIP_RUN:-0}" != 1 ]; then
    echo "=== ${BUILD}: configure and build"
    cmake -S . -B "${BUILD}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
          -DCMAKE_CXX_FLAGS="${FLAGS}" -DCMAKE_EXE_LINKER_FLAGS="${FLAGS}" \
          > "${BUILD}.configure.log" 2>&1 || { cat "${BUILD}.configure.log"; exit 1; }
    cmake --build "${BUILD}" -j "${JOBS}"

    # The fuzz targets without libFuzzer: a main that runs each file given once.
    echo "=== ${BUILD}: replay programs of the fuzz targets"
    mkdir -p "${BUILD}/replay"
    cat > "${BUILD}/replay/replay_main.cpp" <<'EOF'
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::printf("%d inputs\n", argc - 1);
    return 0;
}
EOF
    # shellcheck disable=SC2046
    QT=$(pkg-config --cflags --libs Qt5Widgets Qt5SerialPort)
    for src in fuzz/fuzz_*.cpp; do
        t=$(basename "${src}" .cpp)
        # shellcheck disable=SC2086
        clang++ -std=c++17 -g -fPIC ${FLAGS} -I. -Ifuzz "${src}" "${BUILD}/replay/replay_main.cpp" \
            "${BUILD}/libdizui.a" "${BUILD}/libdizcore.a" ${QT} -o "${BUILD}/replay/${t}"
    done

    rm -rf "${PROFILES}"
    mkdir -p "${PROFILES}"
    # One profile per process (the tests start simulators and copies of themselves).
    export LLVM_PROFILE_FILE="${PROFILES}/%p-%m.profraw"
    export QT_QPA_PLATFORM=offscreen

    echo "=== ${BUILD}: tests"
    ctest --test-dir "${BUILD}" --output-on-failure -j "${JOBS}" || echo "(some tests failed; coverage counted all the same)"

    echo "=== ${BUILD}: fuzz corpora"
    for src in fuzz/fuzz_*.cpp; do
        t=$(basename "${src}" .cpp)
        inputs=()
        for dir in "fuzz/seeds/${t}" "fuzz/corpus/${t}"; do
            [ -d "${dir}" ] && for f in "${dir}"/*; do [ -f "${f}" ] && inputs+=("${ROOT}/${f}"); done
        done
        # In a scratch directory: the window targets write their files there.
        (cd "$(mktemp -d)" && TMPDIR=$(pwd) "${ROOT}/${BUILD}/replay/${t}" "${inputs[@]}" | sed "s/^/${t}: /")
    done
fi

llvm-profdata merge -sparse "${PROFILES}"/*.profraw -o "${BUILD}/merged.profdata"
objects=()
for exe in "${BUILD}"/tests/tst_* "${BUILD}"/replay/fuzz_* "${BUILD}"/tools/diz-modem-sim "${BUILD}"/diz; do
    [ -x "${exe}" ] && [ -f "${exe}" ] && objects+=(-object "${exe}")
done
IGNORE='(/usr/|/build/|/tests/|/fuzz/|/bench/|_autogen/)'
llvm-cov export -summary-only -format=text -instr-profile="${BUILD}/merged.profdata" \
    -ignore-filename-regex="${IGNORE}" "${objects[@]:1}" > "${BUILD}/summary.json"
llvm-cov show -format=html -output-dir="${BUILD}/html" -instr-profile="${BUILD}/merged.profdata" \
    -ignore-filename-regex="${IGNORE}" "${objects[@]:1}" > /dev/null

python3 - "${BUILD}/summary.json" "${ROOT}" "${VERBOSE}" <<'EOF'
import json, os, sys
data = json.load(open(sys.argv[1]))
root, verbose = sys.argv[2] + "/", sys.argv[3] == "1"
folders, files = {}, []
for f in data["data"][0]["files"]:
    name = f["filename"].replace(root, "")
    lines = f["summary"]["lines"]
    folder = name.split("/")[0] + "/"
    total = folders.setdefault(folder, [0, 0])
    total[0] += lines["covered"]
    total[1] += lines["count"]
    files.append((name, lines["covered"], lines["count"]))
print("\n| Folder | Lines run | Lines | Line coverage |")
print("| ------ | --------- | ----- | ------------- |")
order = ["model/", "link/", "control/", "widgets/", "app/", "tools/"]
for folder in order + sorted(set(folders) - set(order)):
    if folder in folders:
        run, count = folders[folder]
        print("| %s | %d | %d | %.1f %% |" % (folder, run, count, 100.0 * run / max(count, 1)))
if verbose:
    print("\n| File | Lines run | Lines | Line coverage |")
    print("| ---- | --------- | ----- | ------------- |")
    for name, run, count in sorted(files):
        print("| %s | %d | %d | %.1f %% |" % (name, run, count, 100.0 * run / max(count, 1)))
EOF

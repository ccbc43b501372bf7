#!/usr/bin/env bash
# Builds the configurator (release) and starts it. Installs what is missing first.
#   scripts/run.sh          the configurator alone
#   scripts/run.sh --demo   with the modem simulator holding the DEFAULT
#                           configuration: its port is listed and preselected,
#                           remotes 3 and 7 answer the stability check, and it
#                           stops when the window closes
# Further arguments go to the configurator.
set -euo pipefail
cd "$(dirname "$0")/.."

DEMO=0
if [ "${1:-}" = "--demo" ]; then
    DEMO=1
    shift
fi

scripts/deps.sh

JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDIZ_BUILD_TESTS=OFF > /dev/null
if [ "${DEMO}" -eq 0 ]; then
    cmake --build build/release -j "${JOBS}" --target diz
    exec build/release/diz "$@"
fi

cmake --build build/release -j "${JOBS}" --target diz diz-modem-sim dizctl

DEMO_DIR=$(mktemp -d "${TMPDIR:-/tmp}/diz-demo.XXXXXX")
SIM_PID=""
stop_simulator() {
    if [ -n "${SIM_PID}" ]; then
        kill "${SIM_PID}" 2>/dev/null || true
        wait "${SIM_PID}" 2>/dev/null || true
    fi
    rm -rf "${DEMO_DIR}"
}
trap stop_simulator EXIT

# A modem set up as DEFAULT sets one, so the demo shows a coherent configuration.
build/release/tools/dizctl defaults -o "${DEMO_DIR}/modem.diz" > /dev/null
build/release/tools/diz-modem-sim --config "${DEMO_DIR}/modem.diz" --remotes 3,7 > "${DEMO_DIR}/sim.out" &
SIM_PID=$!
# Its first line is the device to open.
for _ in $(seq 50); do
    [ -s "${DEMO_DIR}/sim.out" ] && break
    kill -0 "${SIM_PID}" 2>/dev/null || break
    sleep 0.1
done
SIM_PORT=$(head -n 1 "${DEMO_DIR}/sim.out")
if [ -z "${SIM_PORT}" ]; then
    echo "run.sh: the modem simulator did not start" >&2
    exit 1
fi

# A settings store of the demo's own that remembers the simulator's port, so
# the window preselects it and the user's own remembered port is untouched.
mkdir -p "${DEMO_DIR}/config/Derorar"
printf '[General]\nPortName=%s\n' "${SIM_PORT}" > "${DEMO_DIR}/config/Derorar/Diz.conf"
# More of the demo's settings, in the store's own form (scripts/screenshot.sh ticks stability rows so).
[ -n "${DIZ_DEMO_SETTINGS:-}" ] && printf '%s\n' "${DIZ_DEMO_SETTINGS}" >> "${DEMO_DIR}/config/Derorar/Diz.conf"

echo "Demo: modem simulator on ${SIM_PORT}; press Connect."
DIZ_EXTRA_PORTS="${SIM_PORT}" XDG_CONFIG_HOME="${DEMO_DIR}/config" build/release/diz "$@"

#!/usr/bin/env bash
# Takes the README's pictures: docs/screenshot.png (English) and
# docs/screenshot-ru.png (Russian). For each it starts the demo
# (scripts/run.sh --demo) on a virtual 1280 x 800 X display (the demo keeps
# settings of its own, so the window opens at the size a first start gives
# it), presses Connect (F2), waits for the READ and saves the window.
#   scripts/screenshot.sh                      both pictures
#   scripts/screenshot.sh --lang LANG OUT      one picture, the window in LANG (en, ru)
#   scripts/screenshot.sh --compare OUT        after the READ, File > Compare with Settings
#                                              File… against a file two fields away
#   scripts/screenshot.sh --check OUT          after the READ, the stability check over
#                                              addresses 3, 7 (answering) and 5 (silent) for 3 minutes
# Installs Xvfb, xdotool and ImageMagick if they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
    "$0" --lang en docs/screenshot.png
    "$0" --lang ru docs/screenshot-ru.png
    "$0" --compare docs/compare.png
    exec "$0" --check docs/stability.png
fi
case "${1:-}" in
--compare | --check) [ $# -eq 2 ] && set -- --lang en "$2" "$1" ;;
esac
if [ "${1:-}" != "--lang" ] || [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: scripts/screenshot.sh [--lang LANG OUT | --compare OUT | --check OUT]" >&2
    exit 2
fi
LANGUAGE=$2
OUT=$3
SCENE=${4:-}
if [ "${SCENE}" = "--check" ]; then
    # Three rows ticked: the simulator's remotes 3 and 7 answer, 5 does not.
    export DIZ_DEMO_SETTINGS=$'[StabilityCheck]\nAddresses=3, 7, 5\nTicked=true, true, true'
fi
scripts/deps.sh xvfb xdotool imagemagick

if [ -z "${DIZ_SCREENSHOT_DISPLAY:-}" ]; then
    # Again, inside a fresh virtual display.
    exec xvfb-run -a -s "-screen 0 1280x800x24" env DIZ_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi

mkdir -p "$(dirname "${OUT}")"
DEMO_LOG=$(mktemp "${TMPDIR:-/tmp}/diz-screenshot.XXXXXX")
scripts/run.sh --demo --lang "${LANGUAGE}" > "${DEMO_LOG}" 2>&1 &
DEMO_PID=$!

# The build may take a while on a fresh clone.
WINDOW=$(timeout 900 xdotool search --sync --onlyvisible --class diz | head -n 1)
DIZ_PID=$(xdotool getwindowpid "${WINDOW}")
finish() {
    kill "${DIZ_PID}" 2>/dev/null || true # the demo then stops the simulator
    wait "${DEMO_PID}" 2>/dev/null || true
    rm -f "${DEMO_LOG}"
}
trap finish EXIT

# The simulator's port is preselected; F2 connects.
xdotool windowfocus --sync "${WINDOW}"
sleep 1
xdotool key --window "${WINDOW}" F2

# The title names the firmware once its reply is in; the rest of the READ follows within a second.
for _ in $(seq 100); do
    xdotool getwindowname "${WINDOW}" | grep -q "Firmware:" && break
    sleep 0.1
done
if ! xdotool getwindowname "${WINDOW}" | grep -q "Firmware:"; then
    echo "screenshot.sh: the READ did not complete; the demo said:" >&2
    cat "${DEMO_LOG}" >&2
    exit 1
fi
sleep 1.5

if [ "${SCENE}" = "--compare" ]; then
    # The other end of the link, on another channel and radio rate.
    OTHER=$(mktemp --suffix=.diz "${TMPDIR:-/tmp}/diz-other.XXXXXX")
    build/release/tools/dizctl defaults -o - | build/release/tools/dizctl set - radio-rate=19200 channel=868.850 -o "${OTHER}" >/dev/null
    xdotool key --window "${WINDOW}" alt+f
    sleep 0.5
    xdotool key --window "${WINDOW}" f
    sleep 1.5
    xdotool type --delay 20 "${OTHER}"
    xdotool key Return
    sleep 2
    rm -f "${OTHER}"
fi
if [ "${SCENE}" = "--check" ]; then
    xdotool key --window "${WINDOW}" ctrl+t
    sleep "${DIZ_SCREENSHOT_CHECK_SECONDS:-185}"
fi

import -window "${WINDOW}" "${OUT}"
echo "saved ${OUT}"

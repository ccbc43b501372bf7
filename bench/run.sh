#!/usr/bin/env bash
# Builds the configurator and the bench programs in release mode, measures it
# against its goals and prints the table. Every figure is the median of RUNS
# runs. Headless: Qt's offscreen platform for every program.
#
#   bench/run.sh [--runs N] [--idle-seconds S] [--refresh-seconds S] [--jobs J]
#
#   --runs N             runs per figure (default 5, at least 5 for the table)
#   --idle-seconds S     length of each idle-cost run (default 60; e.g. 5 for a quick look)
#   --refresh-seconds S  length of each port-refresh run (default 5)
#   --jobs J             parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

RUNS=5
IDLE_SECONDS=60
REFRESH_SECONDS=5
# Every enumeration of the port-refresh runs is made this much slower.
REFRESH_SLOW_MS=300
JOBS=2
# Random bytes a peer writes at the open port while nothing is asked.
CHATTER_MB=10
while [ $# -gt 0 ]; do
    case $1 in
        --runs) RUNS=$2; shift 2 ;;
        --idle-seconds) IDLE_SECONDS=$2; shift 2 ;;
        --refresh-seconds) REFRESH_SECONDS=$2; shift 2 ;;
        --jobs) JOBS=$2; shift 2 ;;
        -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "bench/run.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

scripts/deps.sh

BUILD=$ROOT/build/bench
echo "Building (release) in build/bench ..." >&2
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DDIZ_BUILD_TESTS=OFF -DDIZ_BUILD_BENCH=ON > /dev/null
cmake --build "$BUILD" -j "$JOBS" --target diz-bench bench-bare bench-stock bench-launch bench-match bench-floor \
    bench-portrefresh bench-chatter bench-stabilitysoak diz-modem-sim > /dev/null
BIN=$BUILD/bench
SIM=$BUILD/tools/diz-modem-sim

# Everything the programs write (settings, "test_diz", logs) stays in a scratch directory.
WORK=$(mktemp -d)
SIM_PIDS=()
cleanup() {
    for pid in "${SIM_PIDS[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir -m 700 "$WORK/runtime"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/runtime
cd "$WORK"

# start_sim NAME: starts a paced simulator logging to NAME.log; sets PORT.
start_sim() {
    "$SIM" --log "$WORK/$1.log" > "$WORK/$1.out" 2> "$WORK/$1.err" &
    SIM_PIDS+=($!)
    for _ in $(seq 100); do
        PORT=$(head -n 1 "$WORK/$1.out" 2> /dev/null || true)
        [ -n "$PORT" ] && return 0
        sleep 0.05
    done
    echo "bench/run.sh: the simulator did not start" >&2
    exit 1
}

stop_sims() {
    for pid in "${SIM_PIDS[@]}"; do kill "$pid" 2> /dev/null || true; done
    wait 2> /dev/null || true
    SIM_PIDS=()
}

# value KEY FILE: the value of a key=value line.
value() { sed -n "s/^$1=//p" "$2"; }

# median: of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The app's diagnostics go to a file, as a desktop session's log would take them.
# Each run also drives the same sequence with bench-floor first: what the
# simulator and the pseudo-terminal cost by themselves, measured side by side.
run_sequence() { # read|write RUN
    start_sim "$1$2"
    "$BIN/bench-floor" "$1" "$PORT" "$WORK/$1$2.log" > "$WORK/floor$1$2.res"
    DIZ_EXTRA_PORTS=$PORT "$BIN/diz-bench" "$1" "$PORT" "$WORK/$1$2.log" > "$WORK/$1$2.res" 2> "$WORK/$1$2.app.err"
    stop_sims
}

echo "READ and WRITE against the paced simulator ..." >&2
for i in $(seq "$RUNS"); do
    run_sequence read "$i"
    run_sequence write "$i"
done

echo "Start-up, configurator, bare QMainWindow and the same widgets from stock side by side ..." >&2
"$BIN/diz-bench" census > "$WORK/census.txt" 2> /dev/null
# A start-up lasts tens of milliseconds, so it gets four times the runs: its
# median would otherwise move with every hiccup of a shared machine.
STARTUP_RUNS=$((RUNS * 4))
for i in $(seq 0 "$STARTUP_RUNS"); do # run 0 warms the file cache and is not counted
    "$BIN/bench-launch" "$BIN/bench-bare" > "$WORK/bare$i.res" 2> /dev/null
    "$BIN/bench-launch" "$BIN/diz-bench" startup > "$WORK/start$i.res" 2> /dev/null
    "$BIN/bench-launch" "$BIN/bench-stock" "$WORK/census.txt" > "$WORK/stock$i.res" 2> /dev/null
done

echo "Idle cost, $RUNS windows side by side for ${IDLE_SECONDS} s ..." >&2
IDLE_PIDS=()
for i in $(seq "$RUNS"); do
    start_sim "idle$i"
    DIZ_EXTRA_PORTS=$PORT "$BIN/diz-bench" idle "$PORT" "$IDLE_SECONDS" > "$WORK/idle$i.res" 2> "$WORK/idle$i.app.err" &
    IDLE_PIDS+=($!)
done
for pid in "${IDLE_PIDS[@]}"; do wait "$pid"; done
stop_sims

echo "Port refreshes against an enumeration made ${REFRESH_SLOW_MS} ms slower, ${REFRESH_SECONDS} s each ..." >&2
for i in $(seq "$RUNS"); do
    "$BIN/bench-portrefresh" "$REFRESH_SECONDS" "$REFRESH_SLOW_MS" > "$WORK/refresh$i.res" 2> /dev/null
done

echo "Resident memory around ${CHATTER_MB} MB of chatter at an idle open port ..." >&2
for i in $(seq "$RUNS"); do
    "$BIN/bench-chatter" "$CHATTER_MB" > "$WORK/chatter$i.res" 2> /dev/null
done

echo "The stability check's record over a week of polls, time compressed ..." >&2
"$BIN/bench-stabilitysoak" > "$WORK/soak.res"

echo "Matcher throughput ..." >&2
for i in $(seq "$RUNS"); do
    "$BIN/bench-match" > "$WORK/match$i.res"
done

# collect PREFIX KEY [N]: the values of KEY over runs 1..N (default RUNS) of PREFIX, one a line.
collect() { for i in $(seq "${3:-$RUNS}"); do value "$2" "$WORK/$1$i.res"; done; }

# On the pseudo-terminal the configurator's requests arrive at once; on the
# line each spends its wire time before the modem can answer. "line" adds that
# time back; "pty" is the time as measured.
sequence_row() { # read|write LABEL [GOAL]
    local ms wire req line pty
    ms=$(collect "$1" ms | median)
    wire=$(collect "$1" wire_ms | median)
    req=$(collect "$1" request_wire_ms | median)
    line=$(for i in $(seq "$RUNS"); do
        awk -v m="$(value ms "$WORK/$1$i.res")" -v r="$(value request_wire_ms "$WORK/$1$i.res")" \
            -v w="$(value wire_ms "$WORK/$1$i.res")" 'BEGIN { print (m + r) / w }'
    done | median)
    pty=$(for i in $(seq "$RUNS"); do
        awk -v m="$(value ms "$WORK/$1$i.res")" -v w="$(value wire_ms "$WORK/$1$i.res")" 'BEGIN { print m / w }'
    done | median)
    row "$2" "$(printf '%.3f' "$line")" "${3:-<= 1.05}" "$( [ -n "${3:-}" ] && echo "-" || verdict "$line" le 1.05)" \
        "$(printf '%.0f ms + %.0f ms requests / %.0f ms wire; pty alone %.3f' "$ms" "$req" "$wire" "$pty")"
}

verdict() { awk -v v="$1" -v g="$3" -v op="$2" 'BEGIN { ok = (op == "le") ? v <= g : v >= g; print ok ? "met" : "MISSED" }'; }
row() { printf '| %-28s | %-10s | %-11s | %-6s | %s |\n' "$@"; }

BARE=$(collect bare startup_ms "$STARTUP_RUNS" | median)
START=$(collect start startup_ms "$STARTUP_RUNS" | median)
STARTUP=$(awk -v a="$START" -v b="$BARE" 'BEGIN { print a / b }')
STOCK=$(collect stock startup_ms "$STARTUP_RUNS" | median)
SCAN=$(collect start port_scan_ms "$STARTUP_RUNS" | median)
STOCK_RATIO=$(awk -v a="$STOCK" -v b="$BARE" 'BEGIN { print a / b }')
FLOOR_RATIO=$(awk -v a="$START" -v b="$STOCK" 'BEGIN { print a / b }')
STOCK_WIDGETS=$(value widgets "$WORK/stock1.res")
IDLE=$(collect idle idle_pct | median)
RSS=$(collect read peak_rss_kb | median)
RSS_MB=$(awk -v k="$RSS" 'BEGIN { print k / 1024 }')
MATCH=$(collect match mb_per_s | median)
CHATTER_KB=$(collect chatter rss_growth_kb | median)
CHATTER_MBS=$(awk -v k="$CHATTER_KB" 'BEGIN { print k / 1024 }')
CHATTER_BEFORE=$(awk -v k="$(collect chatter rss_before_kb | median)" 'BEGIN { print k / 1024 }')
CHATTER_READS=$(collect chatter read_after | sort | uniq -c | awk '{ printf "%s%s %s", sep, $1, $2; sep = ", " }')
STALL=$(collect refresh refresh_stall_ms | median)
STALL_GAP=$(collect refresh refresh_gap_ms | median)
STALL_ENUM=$(collect refresh enumeration_ms | median)
STALL_REFRESHES=$(collect refresh refreshes | median)
REQUESTS=$(for i in $(seq "$RUNS"); do for s in read write floorread floorwrite; do value requests "$WORK/$s$i.res"; done; done | sort -u | tr '\n' ' ')

echo
echo "Diz bench, $(date '+%Y-%m-%d %H:%M %Z'), median of $RUNS runs, Qt platform \"offscreen\""
echo "Machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores," \
     "$(free -h | awk '/^Mem:/ { print $2 }') RAM; load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
row "Figure" "Measured" "Goal" "" "Detail"
row "----------------------------" "----------" "-----------" "------" "------"
sequence_row read "READ, time / wire time"
sequence_row write "WRITE, time / wire time"
sequence_row floorread "  READ, simulator alone" "(floor)"
sequence_row floorwrite "  WRITE, simulator alone" "(floor)"
row "Start-up / bare QMainWindow" "$(printf '%.2f' "$STARTUP")" "<= 1.5" "$(verdict "$STARTUP" le 1.5)" \
    "$(printf '%.1f ms / %.1f ms, median of %d; one port enumeration alone %.1f ms' "$START" "$BARE" "$STARTUP_RUNS" "$SCAN")"
# What the start-up costs over the stock floor is the panels' specified look
# (their style sheets and what they paint), which stays: the goal allows it.
row "Start-up / stock floor" "$(printf '%.2f' "$FLOOR_RATIO")" "<= 1.6" "$(verdict "$FLOOR_RATIO" le 1.6)" \
    "$(printf '%.1f ms / %.1f ms: the same widgets from stock, below' "$START" "$STOCK")"
row "  same widgets, stock / bare" "$(printf '%.2f' "$STOCK_RATIO")" "(floor)" "-" \
    "$(printf '%.1f ms; %s stock widgets of the same classes in one grid, no panels or logic' "$STOCK" "$STOCK_WIDGETS")"
row "Idle cost, share of a core" "$(printf '%.3f %%' "$IDLE")" "<= 0.5 %" "$(verdict "$IDLE" le 0.5)" \
    "${IDLE_SECONDS} s, port open, $RUNS windows at once"
row "Peak resident memory" "$(printf '%.1f MB' "$RSS_MB")" "<= 60 MB" "$(verdict "$RSS_MB" le 60)" "after a READ"
row "Memory after idle chatter" "$(printf '%+.1f MB' "$CHATTER_MBS")" "<= 2 MB" "$(verdict "$CHATTER_MBS" le 2)" \
    "$(printf 'resident %.1f MB before %d MB of random bytes at the open port, nothing asked; READ after: %s' \
        "$CHATTER_BEFORE" "$CHATTER_MB" "$CHATTER_READS")"
row "Port refresh, longest stall" "$(printf '%.2f ms' "$STALL")" "<= 2 ms" "$(verdict "$STALL" le 2)" \
    "$(printf 'longest event on the GUI thread over %.0f refreshes, %.0f ms enumerations; a 1 ms timer beat at most %.1f ms late' \
        "$STALL_REFRESHES" "$STALL_ENUM" "$STALL_GAP")"
SOAK=$WORK/soak.res
row "Stability record, a week" "$(value history "$SOAK") rows" "<= $(value history_bound "$SOAK")" \
    "$(awk -v h="$(value history "$SOAK")" -v b="$(value history_bound "$SOAK")" -v c="$(value counts_exact "$SOAK")" \
        'BEGIN { print (h <= b && c == "yes") ? "met" : "MISSED" }')" \
    "$(printf '%s polls of 10 addresses; history at 1 h / 24 h / 168 h: %s / %s / %s rows; resident %+.1f MB from 24 h to 168 h; counts exact: %s' \
        "$(value polls "$SOAK")" "$(value history_at_1h "$SOAK")" "$(value history_at_24h "$SOAK")" "$(value history_at_168h "$SOAK")" \
        "$(awk -v a="$(value rss_at_24h_kb "$SOAK")" -v b="$(value rss_at_168h_kb "$SOAK")" 'BEGIN { print (b - a) / 1024 }')" \
        "$(value counts_exact "$SOAK")")"
row "Matcher throughput" "$(printf '%.0f MB/s' "$MATCH")" ">= 100 MB/s" "$(verdict "$MATCH" ge 100)" \
    "noise with replies, chunks of 1-64 bytes"
echo
echo "Requests per sequence seen by the simulator: $REQUESTS(10 means no resend)"

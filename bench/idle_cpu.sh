#!/bin/bash
# Idle cost of the editor's window. Starts the built tessellor under a virtual
# X server in the sample-data folder, leaves it alone, and reads the CPU time it
# used from /proc. Prints the share of one core; exits 1 when it is 3% or more.
#   bench/idle_cpu.sh [BUILD_DIR]      (default: build; IDLE_SECONDS=10, SETTLE_SECONDS=12: the title sequence comes first)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
export TESS_EXE="$build/tessellor"
export TESS_DATA="$build/data"
export IDLE_SECONDS="${IDLE_SECONDS:-10}"
export SETTLE_SECONDS="${SETTLE_SECONDS:-12}"

if [ ! -x "$TESS_EXE" ]; then echo "idle_cpu: no $TESS_EXE (build it first)" >&2; exit 2; fi
if [ ! -f "$TESS_DATA/VORADE.DAT" ]; then echo "idle_cpu: no sample data in $TESS_DATA" >&2; exit 2; fi

# Runs inside the virtual X server: prints the CPU percentage on its last line.
measure() {
    cd "$TESS_DATA"
    "$TESS_EXE" > /dev/null 2>&1 &
    local pid=$! tick
    tick=$(getconf CLK_TCK)
    cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
    sleep "$SETTLE_SECONDS"
    if ! kill -0 "$pid" 2>/dev/null; then echo "idle_cpu: tessellor ended during start-up" >&2; return 2; fi
    local before after start end
    before=$(cpu_ticks); start=$(date +%s.%N)
    sleep "$IDLE_SECONDS"
    after=$(cpu_ticks); end=$(date +%s.%N)
    # A termination signal ends the editor; a second one or KILL makes sure.
    kill -TERM "$pid" 2>/dev/null || true; sleep 1
    kill -TERM "$pid" 2>/dev/null || true; sleep 1
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$tick" \
        'BEGIN { printf "%.2f\n", 100 * (a - b) / t / (e - s) }'
}


percent=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f measure); measure" | tail -1)
if ! [[ "$percent" =~ ^[0-9]+\.[0-9]+$ ]]; then echo "idle_cpu: no measurement" >&2; exit 2; fi
echo "tessellor idle: ${percent}% of one core over ${IDLE_SECONDS} s"
awk -v p="$percent" 'BEGIN { exit !(p < 3) }'

#!/bin/bash
# CPU cost of the editor's window while a person works in it. Starts the built
# tessellor under a virtual X server with a window manager, in a copy of the
# sample data, at the default window size; drives it with xdotool through
# idle PICK, moving the MAP rectangle, idle PLOT, painting in PLOT and idle
# object mode; reads the CPU time the editor used in each from /proc.
# Prints one line per case; exits 1 when a case misses its goal.
#   bench/window_cpu.sh [BUILD_DIR]    (default: build; SECONDS_EACH=6)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
exe="$build/tessellor"
seconds="${SECONDS_EACH:-6}"
[ -x "$exe" ] || { echo "window_cpu: no $exe (build it first)" >&2; exit 2; }
[ -f "$build/data/VORADE.DAT" ] || { echo "window_cpu: no sample data in $build/data" >&2; exit 2; }
. "$root/tests/window/x_session.sh"
x_session window_cpu "$build" 2

cd "$work/data"
"$exe" >/dev/null 2>&1 & editor=$!; pids+=($editor)
x_find_window window_cpu || exit 2
sleep 14  # the title sequence
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 320))

# Window position of picture pixel (x, y); the picture starts at the window's corner.
at() { echo $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
move() { xdotool mousemove --window "$window" $(at "$1" "$2"); }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.06; xdotool mouseup 1; sleep 0.3; }
key() { xdotool key "$@"; sleep 0.3; }
typed() { xdotool type --delay 30 "$1"; sleep 0.2; }
# load MENU_Y NAME SECONDS: LOAD, the kind at MENU_Y in the menu, a typed name, then a wait.
load() { click 70 180; click 160 "$1"; key F1; typed "$2"; key Return; sleep "$3"; }

# With SHOTS=DIR, a picture of the window before each case (to see that the case is right).
shot() { [ -n "${SHOTS:-}" ] && xwd -silent -id "$window" | python3 "$root/tests/window/xwd_to_ppm.py" | pnmtopng > "$SHOTS/$1.png" 2>/dev/null || true; }
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$editor/stat"; }
failed=0
# measure NAME GOAL [COMMAND...]: runs COMMAND (in the background) while measuring.
measure() {
    local name=$1 goal=$2; shift 2
    local helper=""
    shot "${name// /_}"
    if [ $# -gt 0 ]; then "$@" & helper=$!; fi
    sleep 0.5
    local before after start end
    before=$(ticks); start=$(date +%s.%N)
    sleep "$seconds"
    after=$(ticks); end=$(date +%s.%N)
    if [ -n "$helper" ]; then kill "$helper" 2>/dev/null || true; wait "$helper" 2>/dev/null || true; fi
    local percent
    percent=$(awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$(getconf CLK_TCK)" \
        'BEGIN { printf "%.1f", 100 * (a - b) / t / (e - s) }')
    local verdict=ok
    awk -v p="$percent" -v g="$goal" 'BEGIN { exit !(p < g) }' || { verdict=MISSED; failed=1; }
    printf '%-28s %5s%% of one core (goal under %s%%) %s\n' "$name" "$percent" "$goal" "$verdict"
}

# Moves the pointer round a rectangle of picture pixels, about 100 steps a second.
circle() {
    local x1=$1 y1=$2 x2=$3 y2=$4 x y
    while :; do
        for ((x = x1; x < x2; x += 2)); do move "$x" "$y1"; sleep 0.01; done
        for ((y = y1; y < y2; y += 2)); do move "$x2" "$y"; sleep 0.01; done
        for ((x = x2; x > x1; x -= 2)); do move "$x" "$y2"; sleep 0.01; done
        for ((y = y2; y > y1; y -= 2)); do move "$x1" "$y"; sleep 0.01; done
    done
}
paint() { move 40 40; xdotool mousedown 1; circle 40 40 280 150; }

move 160 100
measure "idle PICK" 3
load 102 tiles.spr 13  # the colour analysis takes 50 ms a tile
load 114 demo.zmp 2
measure "moving the MAP rectangle" 10 circle 120 60 200 110
click 130 85
move 150 190
measure "idle PLOT" 3
measure "painting in PLOT" 10 paint
xdotool mouseup 1
load 126 objects.spr 2
click 120 192
move 150 100
measure "idle object mode" 5
kill -0 "$editor" 2>/dev/null || { echo "window_cpu: the editor ended early" >&2; exit 2; }
exit "$failed"

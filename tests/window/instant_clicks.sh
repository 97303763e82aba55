#!/bin/bash
# Instant clicks in the real window: twenty `xdotool click`s (press and release
# in one batch) on the PICK and PLOT buttons in turn, under a virtual X server
# with a window manager. After each click the view must be the one the button
# chose; passes when all 20 clicks were registered.
#   tests/window/instant_clicks.sh BUILD_DIR     (ARTEFACTS=DIR keeps a picture of the window)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: instant_clicks.sh BUILD_DIR}" && pwd)"
for tool in Xvfb openbox xdotool xwd python3; do
    command -v "$tool" >/dev/null || { echo "instant_clicks: $tool is missing" >&2; exit 77; }
done
work="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
cp "$build"/data/* "$work/data/"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

display=:$((500 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -cc 4 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
fast=()
"$build/tessellor" --help 2>/dev/null | grep -q -- --fast && fast=(--fast)
cd "$work/data"
"$build/tessellor" "${fast[@]}" >/dev/null 2>&1 & pids+=($!)
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Tessellor$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "instant_clicks: the window did not open" >&2; exit 1; }
if [ ${#fast[@]} -gt 0 ]; then sleep 5; else sleep 15; fi
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 320))
move() { xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
hold() { move "$1" "$2"; xdotool mousedown 1; sleep 0.06; xdotool mouseup 1; sleep 0.4; }
key() { xdotool key "$@"; sleep 0.4; }
# The work area below the pointer's reach from the top bar (picture rows 24..167).
view() { xwd -silent -id "$window" | python3 "$here/xwd_to_ppm.py" $((24 * scale)) $((144 * scale)) > "$1"; }

analysis=13; [ ${#fast[@]} -gt 0 ] && analysis=2
hold 70 180; hold 160 102; key F1; xdotool type --delay 30 tiles.spr; key Return; sleep "$analysis"
hold 70 180; hold 160 114; key F1; xdotool type --delay 30 demo.zmp; key Return; sleep 2
move 131 85; sleep 0.2; hold 130 85   # a click in the overview shows PLOT
pick_x=224 plot_x=263 bar_y=3
hold "$pick_x" "$bar_y"; sleep 1; view "$work/pick.ppm"
hold "$plot_x" "$bar_y"; sleep 1; view "$work/plot.ppm"
cmp -s "$work/pick.ppm" "$work/plot.ppm" && { echo "instant_clicks: PICK and PLOT look alike" >&2; exit 1; }

clicks=20 registered=0
for ((k = 1; k <= clicks; k++)); do
    if ((k % 2)); then move "$pick_x" "$bar_y"; want=pick; else move "$plot_x" "$bar_y"; want=plot; fi
    sleep 0.15
    xdotool click 1
    # The view the button chose, within three seconds.
    for _ in $(seq 10); do
        sleep 0.2
        view "$work/now.ppm"
        if cmp -s "$work/now.ppm" "$work/$want.ppm"; then registered=$((registered + 1)); break; fi
    done
done
if [ -n "${ARTEFACTS:-}" ]; then
    mkdir -p "$ARTEFACTS"
    xwd -silent -id "$window" | python3 "$here/xwd_to_ppm.py" > "$ARTEFACTS/instant_clicks.ppm" || true
fi
echo "instant clicks registered: $registered of $clicks"
[ "$registered" = "$clicks" ]

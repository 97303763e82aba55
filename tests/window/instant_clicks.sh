#!/bin/bash
# Instant clicks in the real window: twenty `xdotool click`s (press and release
# in one batch) on the PICK and PLOT buttons in turn, under a virtual X server
# with a window manager. After each click the view must be the one the button
# chose; passes when all 20 clicks were registered.
#   tests/window/instant_clicks.sh BUILD_DIR     (ARTEFACTS=DIR keeps a picture of the window)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x_session.sh"
x_session instant_clicks "${1:?usage: instant_clicks.sh BUILD_DIR}" 77 xwd python3
fast=()
"$build/tessellor" --help 2>/dev/null | grep -q -- --fast && fast=(--fast)
cd "$work/data"
"$build/tessellor" "${fast[@]}" >/dev/null 2>&1 & pids+=($!)
x_find_window instant_clicks || exit 1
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

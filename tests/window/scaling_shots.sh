#!/bin/bash
# The file selector in the real window at the default size in each scaling
# (pixel-perfect, fit, 4:3), F12 walking through them, under a virtual X server
# with a window manager, and again in a 1100 x 700 window. Leaves
# file_selector_pixel.png, _fit.png, _aspect.png and their _1100x700 twins in
# ARTEFACTS (default BUILD_DIR/Testing/artefacts). Fails when two scalings that
# should differ look alike, or the settings file does not remember the last
# choice. (At the default size, a whole multiple, pixel and fit are the same.)
#   tests/window/scaling_shots.sh BUILD_DIR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x_session.sh"
x_session scaling_shots "${1:?usage: scaling_shots.sh BUILD_DIR}" 77 xwd python3 pnmtopng
artefacts="${ARTEFACTS:-$build/Testing/artefacts}"
mkdir -p "$artefacts"
fast=()
"$build/tessellor" --help 2>/dev/null | grep -q -- --fast && fast=(--fast)
cd "$work/data"
"$build/tessellor" "${fast[@]}" >/dev/null 2>&1 & pids+=($!)
x_find_window scaling_shots || exit 1
if [ ${#fast[@]} -gt 0 ]; then sleep 5; else sleep 15; fi
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 320))
move() { xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
hold() { move "$1" "$2"; xdotool mousedown 1; sleep 0.06; xdotool mouseup 1; sleep 0.4; }

hold 70 180; hold 160 102   # LOAD, TILES: the file selector on the text screen
move 300 190; sleep 1       # the pointer out of the way
# shots SUFFIX: one picture in each scaling, F12 between them, back at the first.
shots() {
    for mode in pixel fit aspect; do
        xwd -silent -id "$window" | python3 "$here/xwd_to_ppm.py" | pnmtopng > "$artefacts/file_selector_$mode$1.png"
        xdotool key F12; sleep 1
    done
}
shots ""
# A window between whole multiples, where fit and pixel-perfect part.
xdotool windowsize "$window" 1100 700; sleep 1
shots _1100x700
echo "scaling_shots: ${WIDTH} x ${HEIGHT} and 1100 x 700 windows, pictures in $artefacts"
failed=0
cmp -s "$artefacts/file_selector_pixel_1100x700.png" "$artefacts/file_selector_fit_1100x700.png" && { echo "pixel and fit look alike in 1100 x 700"; failed=1; }
cmp -s "$artefacts/file_selector_fit.png" "$artefacts/file_selector_aspect.png" && { echo "fit and aspect look alike"; failed=1; }
grep -qx 'scaling=pixel' "$XDG_CONFIG_HOME/tessellor/window.conf" 2>/dev/null \
    || { echo "the settings file does not remember the scaling"; failed=1; }
exit "$failed"

#!/bin/bash
# The editor in a real window, as scripts/run.sh starts it (the sample village
# with its tiles and objects), under a virtual X server with a window manager,
# driven by xdotool: the title passes, PICK chooses a tile, a click on PLOT, a
# stroke paints cells with it, a screenshot (xwd) taken then shows the painted
# cells, and F10 ends the editor with exit code 0.
#   tests/window/smoke.sh BUILD_DIR     (ARTEFACTS=DIR keeps the screenshots)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x_session.sh"
x_session smoke "${1:?usage: smoke.sh BUILD_DIR}" 77 xwd python3

cd "$work/data"
"$build/tessellor" --tiles TILES.SPR --objects OBJECTS.SPR DEMO.ZMP >"$work/out.txt" 2>&1 &
editor=$!
x_find_window smoke || exit 1

shot() { xwd -silent -id "$window" | python3 "$here/xwd_to_ppm.py" > "$1"; }
# Checks a screenshot: `python3 - SHOT WHAT [ARGS]` with the picture scaled back to 320 x 200.
check() {
    python3 - "$@" <<'PY'
import sys

def load(path):
    header, rest = open(path, "rb").read().split(b"\n", 1)
    size, rest = rest.split(b"\n", 1)
    width, height = map(int, size.split())
    pixels = rest.split(b"\n", 1)[1]
    scale = width // 320

    def at(x, y):
        i = ((y * scale + scale // 2) * width + x * scale + scale // 2) * 3
        return pixels[i:i + 3]
    return at

def cell(at, x0, y0):
    # The inner 14 x 14 pixels: the cursor outline never stands there.
    return [at(x, y) for y in range(y0 + 1, y0 + 15) for x in range(x0 + 1, x0 + 15)]

what, at = sys.argv[2], load(sys.argv[1])
if what == "bars":
    # The editor's screen and not the title: the light and dark interface
    # greys (6-bit 50 and 30), which the title's ramp never shows, in both bars.
    greys = {bytes([203] * 3), bytes([121] * 3)}
    for rows in (range(0, 8), range(168, 200)):
        seen = {at(x, y) for y in rows for x in range(320)}
        if not greys <= seen:
            sys.exit(1)
    sys.exit(0)
# painted BEFORE COLUMNS...: every painted cell of row 5 shows the tile of the
# bottom bar's left box, and most of them showed something else before.
before = load(sys.argv[3])
tile = cell(at, 9, 180)
changed = 0
for column in map(int, sys.argv[4:]):
    x0, y0 = 16 * column - 16, 16 * 5 - 8
    if cell(at, x0, y0) != tile:
        print("smoke: cell %d of row 5 does not show the chosen tile" % column, file=sys.stderr)
        sys.exit(1)
    changed += cell(before, x0, y0) != tile
sys.exit(0 if changed * 2 >= len(sys.argv) - 4 else 1)
PY
}

# The title passes by itself and the start-up's colour analysis ends: the
# editor's screen shows both bars and stands still for a second.
ready=0
for _ in $(seq 120); do
    sleep 1
    shot "$work/now.ppm"
    if check "$work/now.ppm" bars && [ -f "$work/last.ppm" ] && cmp -s "$work/now.ppm" "$work/last.ppm"; then
        ready=1
        break
    fi
    mv "$work/now.ppm" "$work/last.ppm"
done
[ "$ready" = 1 ] || { echo "smoke: the title did not pass" >&2; exit 1; }

eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 320))
move() { xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); sleep 0.15; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.5; }

click 224 3                 # PICK
click $((16 * 7 - 8)) 40    # the tile in column 7, row 3 of the palette: tile 47
click 263 3                 # PLOT
shot "$work/before.ppm"
columns=(3 4 5 6 7 8)
move $((16 * ${columns[0]} - 8)) 72
xdotool mousedown 1
for c in "${columns[@]}"; do move $((16 * c - 8)) 72; sleep 0.1; done
xdotool mouseup 1
sleep 0.3
move 160 186                # off the view, so no outline stands on a painted cell
sleep 0.5
shot "$work/painted.ppm"
if [ -n "${ARTEFACTS:-}" ]; then mkdir -p "$ARTEFACTS"; cp "$work"/before.ppm "$work"/painted.ppm "$ARTEFACTS/"; fi
check "$work/painted.ppm" painted "$work/before.ppm" "${columns[@]}" || { echo "smoke: the painted cells are not shown" >&2; exit 1; }

xdotool key F10  # the window has the focus since the clicks
code=""
for _ in $(seq 100); do
    if ! kill -0 "$editor" 2>/dev/null; then wait "$editor" && code=0 || code=$?; break; fi
    sleep 0.1
done
[ -n "$code" ] || { echo "smoke: F10 did not end the editor" >&2; kill "$editor"; exit 1; }
[ "$code" = 0 ] || { echo "smoke: the editor ended with $code" >&2; cat "$work/out.txt" >&2; exit 1; }
echo "smoke: title, PICK, PLOT, ${#columns[@]} painted cells shown, F10 with exit code 0"

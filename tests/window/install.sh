#!/bin/bash
# An install into a temporary prefix, started from an empty folder the way its
# desktop entry starts it (the Exec line, with no file for %f), under a virtual
# X server with a window manager: the installed data file is found beside the
# installed program, the title passes, and PICK shows the sample tiles (the
# palette's first cell is tile 1, the same picture as the bottom bar's left
# box, in many colours). The window's title names the map; F10 ends with 0.
#   tests/window/install.sh BUILD_DIR     (ARTEFACTS=DIR keeps the screenshot)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x_session.sh"
x_session install "${1:?usage: install.sh BUILD_DIR}" 77 xwd python3 cmake

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
    { cat "$work/install.txt" >&2; exit 1; }
entry="$prefix/share/applications/tessellor.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || { echo "install: no Exec line in $entry" >&2; exit 1; }
read -r -a command <<<"${exec_line//%f/}"

mkdir "$work/empty"
cd "$work/empty"
PATH="$prefix/bin:$PATH" "${command[@]}" >"$work/out.txt" 2>&1 &
editor=$!
x_find_window install || { cat "$work/out.txt" >&2; exit 1; }

shot() { xwd -silent -id "$window" | python3 "$here/xwd_to_ppm.py" > "$1"; }
check() {
    python3 - "$@" <<'PY'
import sys

header, rest = open(sys.argv[1], "rb").read().split(b"\n", 1)
size, rest = rest.split(b"\n", 1)
width, height = map(int, size.split())
pixels = rest.split(b"\n", 1)[1]
scale = width // 320

def at(x, y):
    i = ((y * scale + scale // 2) * width + x * scale + scale // 2) * 3
    return pixels[i:i + 3]

if sys.argv[2] == "bars":
    greys = {bytes([203] * 3), bytes([121] * 3)}
    for rows in (range(0, 8), range(168, 200)):
        if not greys <= {at(x, y) for y in rows for x in range(320)}:
            sys.exit(1)
    sys.exit(0)
# pick: the palette's first cell shows the left box's tile, and the palette is a picture
first_cell = [at(x, y) for y in range(8, 24) for x in range(0, 16)]
left_box = [at(x, y) for y in range(180, 196) for x in range(9, 25)]
colours = {at(x, y) for y in range(8, 168) for x in range(320)}
if first_cell != left_box or len(set(first_cell)) < 2 or len(colours) < 16:
    print("install: PICK shows no sample tiles (%d colours)" % len(colours), file=sys.stderr)
    sys.exit(1)
PY
}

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
[ "$ready" = 1 ] || { echo "install: the editor's screen did not come" >&2; cat "$work/out.txt" >&2; exit 1; }
if [ -n "${ARTEFACTS:-}" ]; then mkdir -p "$ARTEFACTS"; cp "$work/now.ppm" "$ARTEFACTS/install_pick.ppm"; fi
check "$work/now.ppm" pick || exit 1
eval "$(xdotool getwindowgeometry --shell "$window")"
title=$(xdotool getwindowname "$window")
[ "$title" = "Tessellor — DEFAULT.ZMP" ] || { echo "install: the window's title is '$title'" >&2; exit 1; }

# A click on the bottom bar's empty middle gives the window the focus; then F10.
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT * 186 / 200)) click 1
sleep 0.5
xdotool key F10
code=""
for _ in $(seq 100); do
    if ! kill -0 "$editor" 2>/dev/null; then wait "$editor" && code=0 || code=$?; break; fi
    sleep 0.1
done
[ -n "$code" ] || { echo "install: F10 did not end the editor" >&2; kill "$editor"; exit 1; }
[ "$code" = 0 ] || { echo "install: the editor ended with $code" >&2; cat "$work/out.txt" >&2; exit 1; }
[ -z "$(ls -A "$work/empty")" ] || { echo "install: the editor wrote into the folder it started in" >&2; exit 1; }
echo "install: started from an empty folder as '$exec_line', PICK shows the sample tiles, F10 with exit code 0"

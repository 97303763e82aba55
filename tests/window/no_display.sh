#!/bin/bash
# Without a display the window editor says so and ends with exit code 1,
# rather than running in no window at all; a video driver asked for by name
# (SDL_VIDEODRIVER) is used as asked.
#   tests/window/no_display.sh BUILD_DIR
set -uo pipefail
build="$(cd "${1:?usage: no_display.sh BUILD_DIR}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build/data/VORADE.DAT" "$work/"
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$build/tessellor" --fast >out.txt 2>&1
code=$?
[ "$code" = 1 ] || { echo "no_display: exit code $code, not 1" >&2; cat out.txt >&2; exit 1; }
grep -q "^tessellor: no display" out.txt || { echo "no_display: no message" >&2; cat out.txt >&2; exit 1; }

# Asked for by name, the off-screen driver runs the editor (until the timeout ends it).
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen timeout 3 "$build/tessellor" --fast >out.txt 2>&1
code=$?
[ "$code" = 124 ] || { echo "no_display: with SDL_VIDEODRIVER=offscreen the editor ended with $code" >&2; cat out.txt >&2; exit 1; }
echo "no_display: no display, exit code 1 and a message; SDL_VIDEODRIVER=offscreen runs"

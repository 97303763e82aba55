#!/bin/bash
# Work kept on an exit is never hidden: with a kept map in the state folder
# that no start has mentioned, the editor in a real window (Xvfb, openbox)
# asks once, in a message box of the desktop's own, after the title; Return
# (Open) loads the kept work, which the window's title then names, and
# standard error says so. A second start asks nothing.
#   tests/window/kept_work.sh BUILD_DIR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x_session.sh"
x_session kept_work "${1:?usage: kept_work.sh BUILD_DIR}" 77 xwininfo

kept="$XDG_STATE_HOME/tessellor"
mkdir -p "$kept"
cp "$work/data/DEMO.ZMP" "$kept/recovered-20261201-100000.ZMP"
cp "$work/data/DEMO.TYP" "$kept/recovered-20261201-100000.TYP"
cd "$work/data"

# The top-level windows whose names begin with "Tessellor": the editor's and
# the message box (xwininfo reads UTF-8 names, which xdotool's name search misses).
named() { xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Tessellor.*/\1/p' || true; }
title_of_editor() { xdotool getwindowname "$editor_window" 2>/dev/null || true; }
stop() {
    xdotool mousemove --window "$editor_window" 480 560 click 1
    sleep 0.5
    xdotool key F10
    for _ in $(seq 100); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$editor" 2>/dev/null; then echo "kept_work: F10 did not end the editor" >&2; kill "$editor"; exit 1; fi
    wait "$editor" || { echo "kept_work: the editor ended with $?" >&2; exit 1; }
}

"$build/tessellor" --fast --samples >"$work/first.txt" 2>&1 &
editor=$!
# The editor's window is the large one (960 x 600 here), the box the small one.
editor_window="" box=""
for _ in $(seq 150); do
    for w in $(named); do
        eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null || echo WIDTH=0)"
        if [ "$WIDTH" -ge 640 ]; then editor_window=$w; else box=$w; fi
    done
    [ -n "$box" ] && [ -n "$editor_window" ] && break
    sleep 0.1
done
[ -n "$box" ] || { echo "kept_work: no question was asked" >&2; cat "$work/first.txt" >&2; exit 1; }
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
# The kept map is no file of the user's: the title shows its name as the list would.
wanted="Tessellor — recover~.ZMP"
for _ in $(seq 100); do [ "$(title_of_editor)" = "$wanted" ] && break; sleep 0.1; done
[ "$(title_of_editor)" = "$wanted" ] || { echo "kept_work: the title is '$(title_of_editor)'" >&2; exit 1; }
grep -q "Unsaved work from 2026-12-01 10:00 was kept" "$work/first.txt" ||
    { echo "kept_work: standard error does not say it" >&2; cat "$work/first.txt" >&2; exit 1; }
grep -q "opened the work kept in $kept/recovered-20261201-100000.ZMP" "$work/first.txt" ||
    { echo "kept_work: standard error does not name the opened work" >&2; cat "$work/first.txt" >&2; exit 1; }
stop

"$build/tessellor" --fast --samples >"$work/second.txt" 2>&1 &
editor=$!
x_find_window kept_work || exit 1
editor_window=$window
for _ in $(seq 100); do [ "$(title_of_editor)" = "Tessellor — DEFAULT.ZMP" ] && break; sleep 0.1; done
[ "$(title_of_editor)" = "Tessellor — DEFAULT.ZMP" ] ||
    { echo "kept_work: the second start shows '$(title_of_editor)'" >&2; exit 1; }
! grep -q "Unsaved work from" "$work/second.txt" || { echo "kept_work: asked twice" >&2; exit 1; }
stop
echo "kept_work: asked once after the title, Open loaded the kept work, the second start asked nothing"

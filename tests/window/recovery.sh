#!/bin/bash
# Unsaved work in the real window: the editor is ended with F10 and with the
# window's close button (Alt+F4 through the window manager), with and without a
# painted cell, once from inside the file selector and once by SIGTERM. A recovery map and type
# file must appear in $XDG_STATE_HOME/tessellor, with its path on standard
# output, exactly when something was painted.
#   tests/window/recovery.sh BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/x_session.sh"
x_session recovery "${1:?usage: recovery.sh BUILD_DIR}" 77
cd "$work/data"

failures=0
# run_case NAME PAINT(yes|no) HOW(f10|close|close_in_selector|sigterm) KEPT(yes|no)
run_case() {
    local name=$1 paint=$2 how=$3 kept=$4
    export XDG_STATE_HOME="$work/state-$name"
    "$build/tessellor" --fast --tiles TILES.SPR --objects OBJECTS.SPR DEMO.ZMP >"$work/$name.out" 2>&1 &
    local editor=$!
    pids+=($editor)
    x_find_window "recovery: $name" || { failures=$((failures + 1)); return; }
    sleep 4
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local scale=$((WIDTH / 320))
    move() { xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); sleep 0.2; }
    hold() { move "$1" "$2"; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.5; }
    if [ "$paint" = yes ]; then hold 40 40; fi
    case $how in
    f10) xdotool key F10 ;;
    close) xdotool key alt+F4 ;;
    close_in_selector) hold 70 180; hold 160 102; sleep 1; xdotool key alt+F4 ;;
    sigterm) kill -TERM "$editor" ;;
    esac
    # The editor must be gone within ten seconds, without any further input.
    for _ in $(seq 100); do kill -0 "$editor" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$editor" 2>/dev/null; then
        echo "recovery: $name: the editor is still running" >&2
        kill "$editor"
        failures=$((failures + 1))
        return
    fi
    local code=0
    wait "$editor" || code=$?
    local found
    found=$( (find "$XDG_STATE_HOME" -name 'recovered-*.ZMP' 2>/dev/null || true) | wc -l)
    local typ
    typ=$( (find "$XDG_STATE_HOME" -name 'recovered-*.TYP' 2>/dev/null || true) | wc -l)
    local said=no
    grep -q "^Unsaved work kept in $XDG_STATE_HOME/tessellor/recovered-.*\.ZMP and .*\.TYP$" "$work/$name.out" && said=yes
    local wanted_code=0
    [ "$how" = sigterm ] && wanted_code=143
    if [ "$code" != "$wanted_code" ]; then
        echo "recovery: $name: exit code $code" >&2; failures=$((failures + 1))
    elif [ "$kept" = yes ] && [ "$found" != 1 -o "$typ" != 1 -o "$said" != yes ]; then
        echo "recovery: $name: expected one recovery file and its path ($found maps, $typ type files, said: $said)" >&2
        cat "$work/$name.out" >&2
        failures=$((failures + 1))
    elif [ "$kept" = no ] && [ "$found" != 0 -o "$said" != no ]; then
        echo "recovery: $name: a recovery file was written though nothing changed" >&2
        failures=$((failures + 1))
    else
        echo "recovery: $name: ok"
    fi
}

run_case f10_unchanged no f10 no
run_case close_unchanged no close no
run_case f10_painted yes f10 yes
run_case close_painted yes close yes
run_case close_in_file_selector yes close_in_selector yes
run_case sigterm_painted yes sigterm yes
[ "$failures" = 0 ]

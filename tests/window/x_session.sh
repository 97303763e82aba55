# Sourced by the real-window tests and the window benchmark: a folder with a
# copy of the sample data, a virtual X server with a window manager, and
# everything started taken down again on exit.
#   x_session NAME BUILD_DIR MISSING_CODE TOOL...
#     sets build, work (the sample data in $work/data), pids and DISPLAY;
#     ends with MISSING_CODE when a tool is missing.
#   x_find_window NAME    sets window to the editor's window, or fails.

x_session() {
    local name=$1 missing=$3
    build="$(cd "$2" && pwd)"
    shift 3
    local tool
    for tool in Xvfb openbox xdotool "$@"; do
        command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit "$missing"; }
    done
    work="$(mktemp -d)"
    pids=()
    trap x_session_end EXIT
    mkdir -p "$work/data"
    cp "$build"/data/* "$work/data/"
    export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
    local display=:$((100 + RANDOM % 800))
    # -cc 4: a true-colour visual, so window dumps carry the colours as shown.
    Xvfb "$display" -screen 0 1280x1024x24 -cc 4 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
    export DISPLAY="$display"
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 & pids+=($!)
    sleep 1
}

x_session_end() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

x_find_window() {
    window=""
    for _ in $(seq 100); do
        # By its class: the title ("Tessellor — NAME") is UTF-8, which xdotool's name search misses.
        window=$(xdotool search --onlyvisible --classname '^tessellor$' 2>/dev/null | head -1) && [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "$1: the window did not open" >&2
    return 1
}

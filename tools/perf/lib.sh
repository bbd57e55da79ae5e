# shellcheck shell=bash
# Shared helpers of the measurement scripts: start the real program in a scratch
# configuration, find and place its window, read its counters from /proc.
# Needs DISPLAY (run the scripts under xvfb-run) and xdotool.

PERF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RUN_DIR="${RUN_DIR:-$PERF_ROOT/build/run}"
QUILLFIN="${QUILLFIN:-$RUN_DIR/quillfin}"
WINDOW_TITLE="Quillfin Simulator"
SPLASH_TITLE="About Quillfin..."
# The splash dialog's PLAY button, in its window's coordinates.
PLAY_X=134
PLAY_Y=270

# The TIME button's middle, in window coordinates.
TIME_X=83
TIME_Y=86

now_ns() { date +%s%N; }

# Starts the program with its working directory and a fresh config folder; sets QF_PID.
start_quillfin() {
    QF_CONFIG="${QF_CONFIG:-$(mktemp -d)}"
    ( cd "$RUN_DIR" && XDG_CONFIG_HOME="$QF_CONFIG" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        exec "$QUILLFIN" ) >"${QF_LOG:-/dev/null}" 2>&1 &
    QF_PID=$!
}

# Waits for the device window, lets PLAY bring it in (when the splash dialog is there),
# moves it to 100,100 so that screenshots can be cropped alike, and gives it the focus.
# Sets QF_WIN.
place_window() {
    QF_WIN=$(xdotool search --sync --name "$WINDOW_TITLE" | head -n1)
    local splash
    splash=$(xdotool search --onlyvisible --name "$SPLASH_TITLE" 2>/dev/null | head -n1)
    if [ -n "$splash" ]; then
        xdotool mousemove --window "$splash" "$PLAY_X" "$PLAY_Y" click 1
        sleep 0.3
    fi
    xdotool windowmove "$QF_WIN" 100 100
    xdotool windowfocus "$QF_WIN"
    sleep 0.3
}

stop_quillfin() {
    if [ -n "${QF_PID:-}" ] && kill -0 "$QF_PID" 2>/dev/null; then
        # SIGTERM ends it as a desktop session would; one still there 2 s later is killed.
        kill "$QF_PID"
        local until=$((SECONDS + 2))
        while kill -0 "$QF_PID" 2>/dev/null && [ "$SECONDS" -lt "$until" ]; do sleep 0.05; done
        kill -0 "$QF_PID" 2>/dev/null && kill -KILL "$QF_PID"
        wait "$QF_PID" 2>/dev/null || true
    fi
}

# Clock mode: a click on TIME.
press_time() {
    xdotool mousemove --window "$QF_WIN" "$TIME_X" "$TIME_Y" mousedown 1
    sleep 0.2
    xdotool mouseup 1
}

# One arrow press, held briefly as a player's finger would.
tap() {
    xdotool keydown "$1"
    sleep 0.05
    xdotool keyup "$1"
}

# One line per thread: "tid name switches ns" (voluntary and involuntary context switches, time
# on the processor in nanoseconds as the scheduler counts it), keyed by the thread id so that two
# snapshots pair thread by thread.
thread_table() {
    local t
    for t in /proc/"$1"/task/*; do
        [ -r "$t/schedstat" ] || continue
        printf '%s %s %s %s\n' "${t##*/}" "$(tr ' ' '_' <"$t/comm" 2>/dev/null)" \
            "$(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$t/status" 2>/dev/null)" \
            "$(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
    done 2>/dev/null
}

status_kb() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

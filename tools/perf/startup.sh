#!/usr/bin/env bash
# Start-up to first frame: the start-up benchmark (the window as the program builds it, timed
# from launch to its first painted frame, offscreen and on the X display), and the real
# program from launch until its window is mapped.
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/perf/startup.sh [runs=10]
# Target: 200 ms.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

RUNS=${1:-10}
BENCH="${STARTUP_BENCH:-$PERF_ROOT/build/bench/startup_bench}"

median() { sort -n | awk '{v[NR] = $1} END {m = v[int((NR + 1) / 2)]; printf "median %.1f ms, min %.1f, max %.1f (%d runs)", m, v[1], v[NR], NR}'; }

bench_runs() {
    local platform=$1 mode=$2 i t0 out frame config
    for ((i = 0; i < RUNS; ++i)); do
        config=$(mktemp -d)
        t0=$(now_ns)
        out=$(cd "$RUN_DIR" && QT_QPA_PLATFORM=$platform XDG_CONFIG_HOME="$config" SDL_AUDIODRIVER=dummy \
              "$BENCH" "$mode" 2>/dev/null)
        frame=$(sed -n 's/.*first_frame_epoch_ns=\([0-9]*\).*/\1/p' <<<"$out")
        awk -v a="$t0" -v b="$frame" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 }'
    done
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(launch = just before the fork; includes the shell's fork and exec, about 1-3 ms)"
echo "startup_bench, device window alone, launch to first painted frame, offscreen: $(bench_runs offscreen device | median)"
echo "startup_bench, device window alone, launch to first painted frame, xcb:       $(bench_runs xcb device | median)"
echo "startup_bench, whole start-up, launch to the splash's first frame, xcb:        $(bench_runs xcb program | median)"

# $1: the title to wait for (a regular expression).
real_runs() {
    local title=$1 i t0 t1
    for ((i = 0; i < RUNS; ++i)); do
        QF_CONFIG=$(mktemp -d)
        QF_LOG=$(mktemp)
        t0=$(now_ns)
        start_quillfin
        # A short pause between polls: a storm of X connections makes the server turn some away.
        until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
            kill -0 "$QF_PID" 2>/dev/null || { echo "quillfin ended before its window showed:" >&2; cat "$QF_LOG" >&2; exit 1; }
            sleep 0.002
        done
        t1=$(now_ns)
        stop_quillfin
        rm -f "$QF_LOG"
        unset QF_CONFIG
        awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f\n", (b - a) / 1e6 }'
    done
}
echo "quillfin, launch to splash dialog mapped (polled, ~5 ms steps): $(real_runs "$SPLASH_TITLE" | median)"
echo "quillfin, launch to device window mapped (polled, ~5 ms steps): $(real_runs "$WINDOW_TITLE" | median)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

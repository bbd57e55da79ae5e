#!/usr/bin/env bash
# CPU time per second of wall time of the real program, in clock mode (TIME clicked) and while
# playing (random arrow presses; a press while no game runs starts the next game), with the
# context switches per second of each thread (how often the program wakes) and the peak
# resident memory after the minute of play.
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/perf/cpu.sh [clock_s=30] [play_s=60]
# Targets: clock mode <= 0.5 %, playing <= 2 % of one core; ~1 wake-up a second in clock mode.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

CLOCK_S=${1:-30}
PLAY_S=${2:-60}
HZ=$(getconf CLK_TCK)

# Prints the share of one core and the context switches per second, overall and per thread,
# between two snapshots taken $1 seconds apart while $2 (a command) runs.
measure() {
    local seconds=$1; shift
    local c0 t0 w0 c1 t1 w1
    declare -A before before_cpu
    while IFS=: read -r name count ticks; do before[$name]=$count; before_cpu[$name]=$ticks; done \
        < <(ctx_by_thread "$QF_PID")
    c0=$(cpu_ticks "$QF_PID"); w0=$(ctx_switches "$QF_PID"); t0=$(now_ns)
    "$@" "$seconds"
    c1=$(cpu_ticks "$QF_PID"); w1=$(ctx_switches "$QF_PID"); t1=$(now_ns)
    awk -v c="$((c1 - c0))" -v hz="$HZ" -v ns="$((t1 - t0))" -v w="$((w1 - w0))" 'BEGIN {
        s = ns / 1e9
        printf "  CPU %.3f %% of one core (%d ticks of 1/%d s in %.1f s); %.1f context switches/s\n",
               100 * c / hz / s, c, hz, s, w / s }'
    while IFS=: read -r name count ticks; do
        awk -v n="$name" -v d="$((count - ${before[$name]:-0}))" -v c="$((ticks - ${before_cpu[$name]:-0}))" \
            -v s="$seconds" -v hz="$HZ" \
            'BEGIN { if (d > 0 || c > 0) printf "    thread %-24s %8.1f switches/s %7.3f %% CPU\n", n, d / s, 100 * c / hz / s }'
    done < <(ctx_by_thread "$QF_PID")
}

idle() { sleep "$1"; }

play() {
    local end=$(( $(date +%s) + $1 ))
    while [ "$(date +%s)" -lt "$end" ]; do
        if [ $((RANDOM % 2)) -eq 0 ]; then tap Left; else tap Right; fi
        sleep "0.$((RANDOM % 9 + 1))"
    done
}

start_quillfin
trap stop_quillfin EXIT
place_window
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "start-up screen (all segments, no timer), 10 s:"
measure 10 idle

press_time
sleep 2
echo "clock mode, $CLOCK_S s:"
measure "$CLOCK_S" idle

echo "playing, $PLAY_S s (xdotool presses every 0.1-0.9 s):"
measure "$PLAY_S" play

echo "VmHWM $(status_kb "$QF_PID" VmHWM) kB, VmRSS $(status_kb "$QF_PID" VmRSS) kB after play"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

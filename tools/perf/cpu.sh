#!/usr/bin/env bash
# Processor time per second of wall time of the real program, in clock mode (TIME clicked) and
# while playing (random arrow presses; a press while no game runs starts the next game), beside
# startup_baseline --keys (a Qt program showing one picture, moving a block on the arrow keys)
# given the same presses, and beside the same baseline with --tick 120, which also moves a second
# block at the game's tick (what any program showing the device's moving segments must do);
# with the context switches per second of each thread (how often it wakes), and each program's
# whole life as the kernel reports it when it ends.
#   xvfb-run -n 92 -s "-screen 0 1024x768x24" tools/perf/cpu.sh [clock_s=30] [play_s=60] [rounds=3]
# The program and the two baselines run in turn, round by round.
# Targets: clock mode <= 0.5 %, playing <= 2 % of one core and <= 2x the baseline under the same
# presses; ~1 wake-up a second in clock mode.
# Processor time of a phase is the process's own clock (x_meter cpu, to the nanosecond), which
# keeps the time of threads that ended; a thread's own share is its time on the processor as the
# scheduler counts it (/proc/PID/task/TID/schedstat, ns); switches are counted per thread id, from zero for a thread born in the phase; a thread
# that ended in the phase is listed with what was seen of it, and the whole-life totals (wait4,
# through GNU time) count every thread.
set -euo pipefail
# shellcheck source=tools/perf/lib.sh
. "$(dirname "$0")/lib.sh"

CLOCK_S=${1:-30}
PLAY_S=${2:-60}
ROUNDS=${3:-3}
BASELINE="${STARTUP_BASELINE:-$PERF_ROOT/build/bench/startup_baseline}"
METER="${X_METER:-$PERF_ROOT/build/bench/x_meter}"

cpu_ms() { "$METER" cpu "$1"; }

# Starts "$@" under GNU time in the run folder with a fresh configuration; sets QF_PID (the
# program), TIME_PID and LIFE (where its whole-life figures land when it ends).
start_metered() {
    QF_CONFIG=$(mktemp -d)
    LIFE=$(mktemp)
    ( cd "$RUN_DIR" && XDG_CONFIG_HOME="$QF_CONFIG" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        exec /usr/bin/time -f '%U %S %w %c %M' -o "$LIFE" "$@" ) >/dev/null 2>&1 &
    TIME_PID=$!
    QF_PID=""
    local until=$((SECONDS + 20))
    until [ -n "$QF_PID" ]; do
        [ "$SECONDS" -lt "$until" ] || { echo "cpu.sh: $1 did not start within 20 s" >&2; exit 1; }
        sleep 0.05
        QF_PID=$(pgrep -P "$TIME_PID" || true)
    done
}

# Ends the program and prints its whole life: every thread, including those that ended.
stop_metered() {
    kill "$QF_PID" 2>/dev/null || true
    wait "$TIME_PID" 2>/dev/null || true
    # GNU time prefixes a note when the program was ended by a signal; the figures are the last line.
    tail -n1 "$LIFE" | awk '{ printf "  whole life: CPU %.2f s (user %.2f, system %.2f); %d voluntary + %d involuntary context switches; peak %d kB\n",
                               $1 + $2, $1, $2, $3, $4, $5 }'
    rm -rf "$QF_CONFIG" "$LIFE"
}

# Prints the share of one core and the context switches per second of each thread over the
# $1 seconds that "$2 $1" runs.
measure() {
    local seconds=$1 before after c0 c1 t0 t1
    shift
    before=$(thread_table "$QF_PID")
    c0=$(cpu_ms "$QF_PID"); t0=$(now_ns)
    "$@" "$seconds"
    c1=$(cpu_ms "$QF_PID"); t1=$(now_ns)
    after=$(thread_table "$QF_PID")
    LAST_PCT=$(awk -v c0="$c0" -v c1="$c1" -v ns="$((t1 - t0))" 'BEGIN { printf "%.3f", 100 * (c1 - c0) / (ns / 1e6) }')
    awk -v c0="$c0" -v c1="$c1" -v ns="$((t1 - t0))" 'BEGIN {
        printf "  CPU %.3f %% of one core (%.1f ms in %.1f s)\n", 100 * (c1 - c0) / (ns / 1e6), c1 - c0, ns / 1e9 }'
    awk -v s="$seconds" '
        FNR == NR { sw[$1] = $3; ti[$1] = $4; nm[$1] = $2; next }
        { seen[$1] = 1
          d = $3 - ($1 in sw ? sw[$1] : 0); c = $4 - ($1 in ti ? ti[$1] : 0); total += d
          if (d > 0 || c > 0)
              printf "    thread %-24s %8.1f switches/s %7.3f %% CPU%s\n", $2 "(" $1 ")", d / s, 100 * c / 1e9 / s,
                     ($1 in sw) ? "" : " (born in this phase)" }
        END { for (t in sw) if (!(t in seen)) { ended++; printf "    thread %s(%s) ended in this phase\n", nm[t], t }
              printf "  %.1f context switches/s over the threads alive at its end%s\n", total / s,
                     ended ? " (threads that ended are in the whole-life totals only)" : "" }
    ' <(echo "$before") <(echo "$after")
}

idle() { sleep "$1"; }

play() {
    local end=$(( $(date +%s) + $1 ))
    RANDOM=42  # the same presses at the same pace for every program
    while [ "$(date +%s)" -lt "$end" ]; do
        if [ $((RANDOM % 2)) -eq 0 ]; then tap Left; else tap Right; fi
        sleep "0.$((RANDOM % 9 + 1))"
    done
}

# One round of the program: start-up screen, clock mode, playing; sets LAST_PCT (playing).
measure_quillfin() {
    start_metered "$QUILLFIN"
    trap stop_metered EXIT
    place_window

    echo "quillfin, start-up screen (all segments, no timer), 10 s:"
    measure 10 idle

    press_time
    # Clock mode once the press has been handled: the program has woken for it and gone quiet.
    sleep 2
    echo "quillfin, clock mode, $CLOCK_S s:"
    measure "$CLOCK_S" idle

    echo "quillfin, playing, $PLAY_S s (xdotool presses every 0.1-0.9 s):"
    measure "$PLAY_S" play
    echo "  VmHWM $(status_kb "$QF_PID" VmHWM) kB, VmRSS $(status_kb "$QF_PID" VmRSS) kB after play"
    trap - EXIT
    stop_metered
}

# The baseline's share while given the same presses; sets LAST_PCT.
measure_baseline() {
    start_metered "$BASELINE" "$@"
    trap stop_metered EXIT
    QF_WIN=$(xdotool search --sync --onlyvisible --pid "$QF_PID" | head -n1)
    xdotool windowfocus "$QF_WIN"
    sleep 0.3
    echo "baseline (startup_baseline $*), the same presses, $PLAY_S s:"
    measure "$PLAY_S" play
    trap - EXIT
    stop_metered
}

# The program and its baselines in turn, round by round (A B C A B C ...), so that each meets the
# machine as the others do, rather than each once after the other while the load changes.
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
ratios=()
for round in $(seq "$ROUNDS"); do
    echo "== round $round of $ROUNDS"
    measure_quillfin
    PLAYING_PCT=$LAST_PCT
    measure_baseline --keys
    KEYS_PCT=$LAST_PCT
    measure_baseline --keys --tick 120
    TICK_PCT=$LAST_PCT
    ratios+=("$PLAYING_PCT $KEYS_PCT $TICK_PCT")
    awk -v q="$PLAYING_PCT" -v k="$KEYS_PCT" -v t="$TICK_PCT" -v r="$round" 'BEGIN {
        printf "round %d, playing: quillfin %.3f %%; baseline --keys %.3f %% (%.1fx); baseline --keys --tick 120 %.3f %% (%.1fx)\n",
               r, q, k, (k > 0 ? q / k : 0), t, (t > 0 ? q / t : 0) }'
done
printf '%s\n' "${ratios[@]}" | awk '{ q += $1; k += $2; t += $3; n++ } END {
    printf "playing, mean of %d rounds: quillfin %.3f %%; baseline --keys %.3f %% (%.1fx); baseline --keys --tick 120 %.3f %% (%.1fx)\n",
           n, q / n, k / n, (k > 0 ? q / k : 0), t / n, (t > 0 ? q / t : 0) }'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

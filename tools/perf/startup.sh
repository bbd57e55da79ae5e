#!/usr/bin/env bash
# Start-up to first frame: the start-up benchmark (the window as the program builds it, timed
# from launch to its first painted frame, offscreen and on the X display), the whole start-up
# beside a minimal Qt Widgets program that shows one 611 x 319 picture (startup_baseline), and
# the real program from launch until its window is mapped.
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/perf/startup.sh [runs=10] [zoom=1]
# Targets: 200 ms; the whole start-up within 1.2x the baseline's time and peak memory at zoom 1,
# within 1.3x at zoom 4.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

RUNS=${1:-10}
ZOOM=${2:-1}
BENCH="${STARTUP_BENCH:-$PERF_ROOT/build/bench/startup_bench}"
BASELINE="${STARTUP_BASELINE:-$PERF_ROOT/build/bench/startup_baseline}"

median() { sort -n | awk '{v[NR] = $1} END {m = v[int((NR + 1) / 2)]; printf "median %.1f ms, min %.1f, max %.1f (%d runs)", m, v[1], v[NR], NR}'; }
median_value() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# $1: platform, $2...: the program and its arguments. Prints "ms-to-first-frame peak-KiB
# processor-ms-to-first-frame".
one_run() {
    local platform=$1 config t0 out frame peak cpu
    shift
    config=$(mktemp -d)
    t0=$(now_ns)
    out=$(cd "$RUN_DIR" && QT_QPA_PLATFORM=$platform XDG_CONFIG_HOME="$config" SDL_AUDIODRIVER=dummy "$@" 2>/dev/null)
    rm -rf "$config"
    frame=$(sed -n 's/.*first_frame_epoch_ns=\([0-9]*\).*/\1/p' <<<"$out")
    peak=$(sed -n 's/.*peak_kib=\([0-9]*\).*/\1/p' <<<"$out")
    cpu=$(sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' <<<"$out")
    awk -v a="$t0" -v b="$frame" -v p="$peak" -v c="$cpu" 'BEGIN { printf "%.2f %s %s\n", (b - a) / 1e6, p, c }'
}

bench_runs() {
    local platform=$1 mode=$2 i
    for ((i = 0; i < RUNS; ++i)); do one_run "$platform" "$BENCH" "$mode" | cut -d' ' -f1; done
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "(launch = just before the fork; includes the shell's fork and exec, about 1-3 ms)"
echo "startup_bench, device window alone, launch to first painted frame, offscreen: $(bench_runs offscreen device | median)"
echo "startup_bench, device window alone, launch to first painted frame, xcb:       $(bench_runs xcb device | median)"

# The whole start-up and the baseline in turn, so that both meet the same machine. Above zoom 1
# the baseline is measured twice: with its picture at the device's own size, and at the zoom.
ours=$(mktemp) base=$(mktemp) zoomed=$(mktemp)
for ((i = 0; i < RUNS; ++i)); do
    one_run xcb "$BENCH" program "$ZOOM" >>"$ours"
    one_run xcb "$BASELINE" >>"$base"
    [ "$ZOOM" -eq 1 ] || one_run xcb "$BASELINE" "$ZOOM" >>"$zoomed"
done
ours_ms=$(cut -d' ' -f1 "$ours" | median_value) base_ms=$(cut -d' ' -f1 "$base" | median_value)
ours_kib=$(cut -d' ' -f2 "$ours" | median_value) base_kib=$(cut -d' ' -f2 "$base" | median_value)
ours_cpu=$(cut -d' ' -f3 "$ours" | median_value) base_cpu=$(cut -d' ' -f3 "$base" | median_value)
echo "whole start-up at zoom $ZOOM, launch to the splash's first frame, xcb: $(cut -d' ' -f1 "$ours" | median)"
echo "baseline (one 611 x 319 picture), launch to first frame, xcb: $(cut -d' ' -f1 "$base" | median)"
awk -v a="$ours_ms" -v b="$base_ms" -v c="$ours_kib" -v d="$base_kib" -v e="$ours_cpu" -v f="$base_cpu" 'BEGIN {
    printf "ratios ours/baseline (medians): time %.2fx (%.1f / %.1f ms), peak memory %.2fx (%.1f / %.1f MiB)\n",
           a / b, a, b, c / d, c / 1024, d / 1024
    # On a busy machine the wall-clock figures scatter; processor time scatters less.
    printf "processor time to the first frame, all threads: %.2fx (%.1f / %.1f ms)\n", e / f, e, f }'
if [ "$ZOOM" -ne 1 ]; then
    zoomed_ms=$(cut -d' ' -f1 "$zoomed" | median_value) zoomed_kib=$(cut -d' ' -f2 "$zoomed" | median_value)
    echo "baseline with its picture at zoom $ZOOM, launch to first frame, xcb: $(cut -d' ' -f1 "$zoomed" | median)"
    awk -v a="$ours_ms" -v b="$zoomed_ms" -v c="$ours_kib" -v d="$zoomed_kib" 'BEGIN {
        printf "ratios ours/baseline at zoom '"$ZOOM"' (medians): time %.2fx (%.1f / %.1f ms), peak memory %.2fx (%.1f / %.1f MiB)\n",
               a / b, a, b, c / d, c / 1024, d / 1024 }'
fi
rm -f "$ours" "$base" "$zoomed"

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

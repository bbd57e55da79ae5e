#!/usr/bin/env bash
# Start-up as a user sees it: x_meter launches the real program and startup_baseline (a Qt
# Widgets program that shows one 611 x 319 picture; and as baseline+texts, the same with the
# splash's texts drawn over it in the splash's faces, which tells what those texts cost any
# program) in turn, round by round, and watches the X server for the first drawing of each on
# the screen; there it stops the process and reads its processor time (every thread) and peak
# memory, and 1.5 s later its peak memory again. Once on an idle machine and once beside two
# busy loops on the same two processors. Then the phases inside the start-up (startup_bench,
# which times them from inside the process).
#   xvfb-run -n 91 -s "-screen 0 1024x768x24" tools/perf/startup.sh [runs=21] [zoom=1]
# Above zoom 1 use a screen large enough for the window (-screen 0 3840x2160x24 for zoom 4); the
# baseline then runs twice: with its picture at the zoom, and at the device's own size.
# Targets: wall time and processor time to the first frame within 1.2x the baseline's at zoom 1
# (idle and under load), peak memory within 1.2x; within 1.3x at zoom 4.
set -euo pipefail
# shellcheck source=tools/perf/lib.sh
. "$(dirname "$0")/lib.sh"

RUNS=${1:-21}
ZOOM=${2:-1}
METER="${X_METER:-$PERF_ROOT/build/bench/x_meter}"
BENCH="${STARTUP_BENCH:-$PERF_ROOT/build/bench/startup_bench}"
BASELINE="${STARTUP_BASELINE:-$PERF_ROOT/build/bench/startup_baseline}"

programs=("quillfin=$QUILLFIN --zoom $ZOOM" "baseline=$BASELINE $ZOOM --stay"
    "baseline+texts=$BASELINE $ZOOM --stay --texts")
[ "$ZOOM" -eq 1 ] || programs+=("baseline@1=$BASELINE 1 --stay")

# The meter, the programs it starts and its busy loops on the same two processors: unpinned, two
# loops on a machine with many idle cores never meet the program.
cores=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' |
        head -n 2 | paste -sd,)
echo "on processors $cores"
for hogs in 0 2; do
    SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        taskset -c "$cores" "$METER" startup --runs "$RUNS" --hogs "$hogs" --settle-ms 1500 --dir "$RUN_DIR" "${programs[@]}"
    echo
done

echo "inside the start-up, one run (startup_bench program $ZOOM, its own clock):"
config=$(mktemp -d)
(cd "$RUN_DIR" && QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$config" SDL_AUDIODRIVER=dummy "$BENCH" program "$ZOOM") |
    grep -v epoch_ns
rm -rf "$config"

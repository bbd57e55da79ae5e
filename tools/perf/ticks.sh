#!/usr/bin/env bash
# The game tick's rhythm in the real Qt event loop (tick_timing_bench), on the machine as it is
# and then beside two busy loops on the two processors it runs on, one after the other in the
# same run.
#   tools/perf/ticks.sh [seconds=60]
# Target: p99 period error <= 3 ms on an idle machine; the loaded figure says what a busy
# desktop does to it.
set -euo pipefail
# shellcheck source=tools/perf/lib.sh
. "$(dirname "$0")/lib.sh"

SECONDS_EACH=${1:-60}
BENCH="${TICK_BENCH:-$PERF_ROOT/build/bench/tick_timing_bench}"

# The bench and the busy loops share two processors: unpinned, two loops on a machine with many
# idle cores never meet the bench, and the "loaded" figure would be the idle one again.
cores=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' |
        head -n 2 | paste -sd,)
pinned=(taskset -c "$cores")

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== as the machine is, on processors $cores"
(cd "$RUN_DIR" && "${pinned[@]}" "$BENCH" "$SECONDS_EACH")

echo "== beside two busy loops on the same processors $cores"
hogs=()
for _ in 1 2; do
    "${pinned[@]}" bash -c 'while :; do :; done' &
    hogs+=($!)
done
trap 'kill "${hogs[@]}" 2>/dev/null || true' EXIT
(cd "$RUN_DIR" && "${pinned[@]}" "$BENCH" "$SECONDS_EACH")
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

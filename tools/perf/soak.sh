#!/usr/bin/env bash
# Memory soak of the real program: random arrow presses for a while (a press while no game
# runs starts the next one), VmRSS sampled at a fixed pace, summary at the end.
#   xvfb-run -a -s "-screen 0 1024x768x24" tools/perf/soak.sh [seconds=600] [sample_s=10]
set -euo pipefail
# shellcheck source=tools/perf/lib.sh
. "$(dirname "$0")/lib.sh"

DURATION=${1:-600}
SAMPLE=${2:-10}
OUT=${SOAK_CSV:-/tmp/quillfin-soak.csv}

start_quillfin
trap stop_quillfin EXIT
place_window
startup_rss=$(status_kb "$QF_PID" VmRSS)
echo "t_s,rss_kb" >"$OUT"
echo "0,$startup_rss" >>"$OUT"

start=$(date +%s)
next=$SAMPLE
presses=0
while :; do
    elapsed=$(( $(date +%s) - start ))
    [ "$elapsed" -ge "$DURATION" ] && break
    kill -0 "$QF_PID" || { echo "program ended early" >&2; exit 1; }
    if [ "$elapsed" -ge "$next" ]; then
        echo "$elapsed,$(status_kb "$QF_PID" VmRSS)" >>"$OUT"
        next=$((next + SAMPLE))
    fi
    if [ $((RANDOM % 2)) -eq 0 ]; then tap Left; else tap Right; fi
    presses=$((presses + 1))
    sleep "0.$((RANDOM % 9 + 1))"
done
echo "$DURATION,$(status_kb "$QF_PID" VmRSS)" >>"$OUT"
hwm=$(status_kb "$QF_PID" VmHWM)

awk -F, -v presses="$presses" -v hwm="$hwm" 'NR == 2 {start = $2; min = $2; max = $2}
    NR > 1 {if ($2 < min) min = $2; if ($2 > max) max = $2; last = $2; n++
            if ($1 >= 60 && !settled) settled = $2}
    END {
        printf "samples %d, key presses %d\n", n, presses
        printf "RSS start-up %.1f MB, after 1 min %.1f MB, min %.1f, max %.1f, last %.1f MB (VmHWM %.1f MB)\n",
               start / 1024, settled / 1024, min / 1024, max / 1024, last / 1024, hwm / 1024
        printf "growth after the first minute: %+.1f MB\n", (last - settled) / 1024
    }' "$OUT"
echo "samples in $OUT"

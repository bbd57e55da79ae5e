#!/usr/bin/env bash
# Times stages of the test command one by one, in a checkout of the project:
#   tools/perf/stage-times.sh CHECKOUT STAGE...
# Each STAGE is one of the stage functions of CHECKOUT's dev.sh (build, sanitized_build, ...) or
# a command line in one word ("ctest --test-dir build -j2"), run in CHECKOUT as `./dev.sh test`
# would run it, with the same environment (set CI=true and
# CCACHE_DISABLE=1 for what CI does on a clean clone). For each it prints the wall time, the
# processor time (user and system) of the processes it waited for, and the load average
# before and after. Comparing two checkouts: give each a clean clone and run the stages in turn
# (before, after, before, ...) so that both meet the same machine.
set -euo pipefail
checkout=$(cd "${1:?usage: stage-times.sh CHECKOUT STAGE...}" && pwd)
shift
[ -f "$checkout/dev.sh" ] || { echo "stage-times.sh: no dev.sh in $checkout" >&2; exit 2; }
cd "$checkout"
# Everything dev.sh defines before it acts on its command.
# shellcheck disable=SC1090
source <(sed '/^case "\${1:-}" in/,$d' dev.sh)
set -euo pipefail
cd "$checkout"  # dev.sh moves to its own folder, which it takes from $0: this script's
logs=${STAGE_TIMES_LOGS:-$checkout/build/stage-times}
mkdir -p "$logs"

cpu() {  # CPU: the processor seconds of the processes this shell has waited for
  times >"$logs/times"   # here, not in a subshell: a subshell has waited for none
  CPU=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] }
                       printf "%.1f\n", t }' "$logs/times")
}

for stage in "$@"; do
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  start=$(date +%s.%N)
  cpu
  cpu_start=$CPU
  set +e
  log=$logs/${stage%% *}.log
  (set -e; eval "$stage") >"$log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "stage-times.sh: $stage failed (its log: $log)" >&2
    exit 1
  fi
  cpu
  awk -v s="$stage" -v c="$checkout" -v t0="$start" -v t1="$(date +%s.%N)" -v c0="$cpu_start" -v c1="$CPU" \
      -v l0="$load" -v l1="$(cut -d' ' -f1-3 /proc/loadavg)" \
      'BEGIN { printf "%-20.20s %7.1f s wall %7.1f s CPU  load %s -> %s  %s\n", s, t1 - t0, c1 - c0, l0, l1, c }'
done

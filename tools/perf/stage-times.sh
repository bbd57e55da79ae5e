#!/usr/bin/env bash
# Times stages of the test command one by one, in a checkout of the project:
#   tools/perf/stage-times.sh CHECKOUT STAGE...
# Each STAGE is a stage of CHECKOUT's `./dev.sh stages` (its build, where it has one, then its
# tests, each a row), a function of its dev.sh (build, asan_build, ...), or a command line in one
# word ("ctest --test-dir build -j2"), run in CHECKOUT as `./dev.sh test` would run it, with the
# same environment (set CI=true and CCACHE_DISABLE=1 for what CI does on a clean clone; JOBS=N
# for the job count). Each one's output goes to its log (STAGE_TIMES_LOGS, else
# CHECKOUT/build/stage-times/); the table of wall and processor times, with the load average
# before and after, is the test command's own. Comparing two checkouts: give each a clean clone
# and run the stages in turn (before, after, before, ...) so that both meet the same machine.
set -euo pipefail
checkout=$(cd "${1:?usage: stage-times.sh CHECKOUT STAGE...}" && pwd)
shift
[ -f "$checkout/dev.sh" ] || { echo "stage-times.sh: no dev.sh in $checkout" >&2; exit 2; }
[ -f "$checkout/tools/stages.sh" ] || { echo "stage-times.sh: $checkout has no tools/stages.sh (an older checkout)" >&2; exit 2; }
# Everything dev.sh defines (the packages, the stage functions, the stage machinery); sourced,
# it moves to its own folder and does nothing else.
# shellcheck source=dev.sh
source "$checkout/dev.sh"
logs=${STAGE_TIMES_LOGS:-$checkout/build/stage-times}
mkdir -p "$logs"

exec 3>&1 4>&2
log=
stages_before_table() {
  exec 1>&3 2>&4
  if [ "$1" -ne 0 ] && [ -n "$log" ]; then
    tail -n 60 "$log" >&2
    echo "stage-times.sh: a stage failed (its log: $log)" >&2
  fi
}
# timed NAME COMMAND...: one row, the command's output in its own log.
timed() {
  log=$logs/${1%% *}.log
  echo "stage-times.sh: $1 (log: $log)" >&3
  exec >"$log" 2>&1
  stage_as "$@"
  exec 1>&3 2>&4
  log=
}
run_line() { eval "$1"; }

stages_begin "$logs"
for word in "$@"; do
  if [[ " ${STAGES[*]} " == *" $word "* ]]; then
    if defined "${word}_build"; then timed "${word}_build" "${word}_build"; fi
    timed "${word}_tests" "${word}_tests"
  elif [[ $word != *" "* ]] && defined "$word"; then
    timed "$word" "$word"
  else
    timed "$word" run_line "$word"
  fi
done

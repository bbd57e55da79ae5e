# shellcheck shell=bash
# The test command's stages: each one's wall time and processor time, one row a stage in a
# table printed when the command ends, whatever its end (the stage that failed included, and
# every build that ran in the background, finished or not). Sourced, from the source root, by
# dev.sh and tools/perf/stage-times.sh; everything runs in the sourcing shell, under set -e.
#   stages_begin LOGDIR   logs under LOGDIR; prints the table at exit (an EXIT trap)
#   stage COMMAND...      runs COMMAND as one stage (stage_as NAME COMMAND...: its row named NAME)
#   background STEP...    runs those functions one after another, behind the stages in front
#   await STEP            waits for one of them; its failure fails the command
# Times are whole seconds since the command started (bash's SECONDS).

# cpu_now: sets CPU to the processor time (user and system, whole seconds) of the processes
# this shell has waited for. `times` must run in this shell, not in a subshell of its own.
cpu_now() {
  local file=$stage_logs/times.$BASHPID
  times >"$file"
  CPU=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] }
                       printf "%.0f\n", t }' "$file")
}

# stage_row NAME FROM TO CPU [NOTE]: one row of the table.
stage_row() {
  stage_rows+=("$(printf '%5d s %5d s %5d %5d  %s%s' $(($3 - $2)) "$4" "$2" "$3" "$1" "${5:+  $5}")")
}

stages_begin() {
  stage_logs=$1
  mkdir -p "$stage_logs"
  stage_rows=()
  stage_from=
  stage_name=
  stage_cpu=
  background_steps=()
  background_group=
  awaited=" "
  load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
  trap stages_end EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# stage COMMAND...: the command runs in this shell, so that set -e ends the command at its first
# failure as it would anywhere else; the EXIT trap then writes the row of the stage it was in.
stage() {
  stage_as "$*" "$@"
}
# stage_as NAME COMMAND...: the same, its row named NAME.
stage_as() {
  cpu_now
  stage_cpu=$CPU
  stage_from=$SECONDS
  stage_name=$1
  shift
  "$@"
  cpu_now
  stage_row "$stage_name" "$stage_from" "$SECONDS" $((CPU - stage_cpu))
  stage_name=
}

# background STEP...: runs those steps one after another in a process group of its own at
# nice 19, each logged to LOGDIR/STEP.log; STEP.start then holds its start, STEP.done its status,
# start, end and processor time. The group is not this shell's child, so its processor time is
# counted in its own rows, not in the stages in front.
background() {
  local step
  for step in "$@"; do rm -f "$stage_logs/$step.start" "$stage_logs/$step.done"; done
  background_steps+=("$@")
  rm -f "$stage_logs/background.group" "$stage_logs/background.end"
  set -m
  (
    echo "$BASHPID" >"$stage_logs/background.group"
    (
      set +e
      trap - EXIT INT TERM
      renice -n 19 -p "$BASHPID" >/dev/null
      for step in "$@"; do
        from=$SECONDS
        echo "$from" >"$stage_logs/$step.start"
        cpu_now
        cpu_start=$CPU
        (set -e; "$step") >"$stage_logs/$step.log" 2>&1
        status=$?
        cpu_now
        echo "$status $from $SECONDS $((CPU - cpu_start))" >"$stage_logs/$step.tmp"
        mv "$stage_logs/$step.tmp" "$stage_logs/$step.done"
      done
      touch "$stage_logs/background.end"
    ) </dev/null &
  )
  set +m
  background_group=$(cat "$stage_logs/background.group")
}

# await STEP: waits for a background step (a condition: its .done file, or the group's end);
# its failure shows its log and fails the command.
await() {
  local step=$1 status from to cpu
  until [ -f "$stage_logs/$step.done" ]; do
    if ! kill -0 -- "-$background_group" 2>/dev/null; then
      echo "stages: the background builds ended before $step did" >&2
      return 1
    fi
    sleep 1
  done
  awaited+="$step "
  read -r status from to cpu <"$stage_logs/$step.done"
  if [ "$status" -ne 0 ]; then
    stage_row "& $step" "$from" "$to" "$cpu" "FAILED (status $status)"
    tail -n 80 "$stage_logs/$step.log" >&2
    echo "stages: $step failed with status $status (its whole log: $stage_logs/$step.log)" >&2
    return 1
  fi
  stage_row "& $step" "$from" "$to" "$cpu"
}

# The rows of the background steps nobody awaited: done, stopped half way, or never started.
background_rows() {
  local step status from to cpu
  for step in "${background_steps[@]}"; do
    case "$awaited" in *" $step "*) continue ;; esac
    if [ -f "$stage_logs/$step.done" ]; then
      read -r status from to cpu <"$stage_logs/$step.done"
      stage_row "& $step" "$from" "$to" "$cpu" "$([ "$status" -eq 0 ] && echo "not awaited" || echo "FAILED (status $status)")"
    elif [ -f "$stage_logs/$step.start" ]; then
      read -r from <"$stage_logs/$step.start"
      stage_row "& $step" "$from" "$SECONDS" 0 "stopped unfinished (processor time not counted)"
    else
      stage_row "& $step" "$SECONDS" "$SECONDS" 0 "never started"
    fi
  done
}

stages_end() {
  local status=$? t
  # A script of its own may put its output back first (it sent a stage's to a log).
  if declare -F stages_before_table >/dev/null; then stages_before_table "$status"; fi
  if [ -n "$stage_name" ]; then
    cpu_now
    stage_row "$stage_name" "$stage_from" "$SECONDS" $((CPU - stage_cpu)) "FAILED (status $status)"
  fi
  if [ -n "$background_group" ] && [ ! -f "$stage_logs/background.end" ]; then
    kill -TERM -- "-$background_group" 2>/dev/null || true
  fi
  [ ${#background_steps[@]} -eq 0 ] || background_rows
  echo "== time per stage: wall, processor time (user and system) of its processes, from and to"
  echo "   in seconds since the start; & marks a build that ran in the background, beside the"
  echo "   stages in front in that span"
  for t in "${stage_rows[@]}"; do echo "${t:0:150}"; done
  echo "$(printf '%5d s' "$SECONDS")  in all, $([ "$status" -eq 0 ] && echo passed || echo "FAILED (status $status)");" \
       "load average at the start $load_at_start, at the end $(cut -d' ' -f1-3 /proc/loadavg)"
  exit "$status"
}

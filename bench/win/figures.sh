#!/usr/bin/env bash
# The Windows program's figures under wine, each from runs of the real program in one wine
# session whose server is already up (tests/win/wine-session.sh):
#   bench/win/figures.sh WIN_BUILD [RUNS]
# - the sizes of quillfin.exe and of the zip (tools/build-win.sh --package);
# - start-up to the splash's first frame, from the process's creation, RUNS runs;
# - timer lateness (event against its due moment) over 20 s of an untouched game A;
# - processor time of the program in clock mode: two runs that stay 5 s and 25 s in clock mode
#   after the same start, their difference over the 20 s between them (the program's own
#   process time; wine's server is not counted).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
win=$(cd "$1" && pwd)
runs=${2:-5}
# shellcheck source=tests/win/wine-session.sh
source "$here/../../tests/win/wine-session.sh"

figures=$win/e2e/figures.txt
run_dir=$win/run

# Starts the program (with any arguments) with its figures going to $figures.
start() {
  rm -f "$figures" "$win/e2e/status"
  (cd "$run_dir" && QUILLFIN_FIGURES_FILE="$figures" "$WINE" quillfin.exe "$@" >/dev/null 2>&1
   echo $? >"$win/e2e/status") &
}
window() {
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
play() {  # clicks PLAY on the splash; the device then sits at 206,224 of the 1024 x 768 screen
  local splash
  splash=$(window 'About Quillfin\.\.\.') || return 1
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + (WIDTH - 269) / 2 + 134)) $((Y + HEIGHT - 293 + 270)) click 1
  sleep 1
  # A click on the face gives the device the focus.
  xdotool mousemove $((206 + 600)) $((224 + 160)) click 1
  sleep 0.3
}
finish() {  # Esc, then the figures file's value of $1
  xdotool key Escape
  for _ in $(seq 150); do [ -f "$win/e2e/status" ] && break; sleep 0.1; done
  value "$1"
}
# The program writes its figures as a Windows text file.
value() { tr -d '\r' <"$figures" | sed -n "s/^$1 //p"; }

trap wine_session_stop EXIT
wine_session_start "$win"

echo "quillfin.exe: $(stat -c %s "$run_dir/quillfin.exe") bytes"
zips=("$win"/dist/quillfin-*-win64.zip)
zip=${zips[0]}
[ -f "$zip" ] && echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"

# A first run to warm the session (fonts, the prefix's caches), not counted.
start
play
finish cpu_us >/dev/null

starts=()
for _ in $(seq "$runs"); do
  start
  play
  finish cpu_us >/dev/null
  starts+=("$(value start_to_first_frame_us)")
done
printf 'start-up to first frame (us), %d runs: %s\n' "$runs" "${starts[*]}"
printf '%s\n' "${starts[@]}" | sort -n | awk '{ a[NR] = $1 } END { print "  median " a[int((NR + 1) / 2)] " us" }'
# Beside it, the same start with no audio device opened (--mute, then Ctrl+M to leave the
# setting as it was): what opening waveOut adds.
muted=()
for _ in $(seq "$runs"); do
  start --mute
  play
  xdotool key ctrl+m
  finish cpu_us >/dev/null
  muted+=("$(value start_to_first_frame_us)")
done
printf 'the same, muted (us): %s\n' "${muted[*]}"
printf '%s\n' "${muted[@]}" | sort -n | awk '{ a[NR] = $1 } END { print "  median " a[int((NR + 1) / 2)] " us" }'
echo "load average at the end of the start-ups: $(cut -d' ' -f1-3 /proc/loadavg)"

start
play
xdotool key Left
sleep 20
finish cpu_us >/dev/null
echo "timer events in 20 s of game A: $(value timer_events), late by $(value timer_late_mean_us) us on average, at most $(value timer_late_max_ms) ms"

clock_run() {  # seconds in clock mode -> cpu_us
  start
  play
  xdotool mousemove $((206 + 83)) $((224 + 86)) click 1  # TIME: the clock
  xdotool mousemove $((206 + 600)) $((224 + 10))
  sleep "$1"
  finish cpu_us
}
short=$(clock_run 5)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
long=$(clock_run 25)
echo "processor time in clock mode: $(( (long - short) / 20 )) us per second ($(( (long - short) / 200000 )).$(( (long - short) / 20000 % 10 )) % of a core) [runs of 5 s: $short us, 25 s: $long us]"

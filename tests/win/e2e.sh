#!/usr/bin/env bash
# The Windows program end to end under wine, on an X server of its own, with real input
# (xdotool) and screenshots read by the desktop tests' LCD reader (win-screen-check).
#   tests/win/e2e.sh [--ctest] WIN_BUILD NATIVE_BUILD [SHOTS_DIR]
# --ctest first runs WIN_BUILD's cross-built test programs (ctest) in the same wine session,
# so that the whole Windows stage starts one wineserver.
# WIN_BUILD holds run/quillfin.exe with SOUND\ (and dist/*.msi, which is then installed,
# run and uninstalled too); NATIVE_BUILD holds win-screen-check. Every
# check prints "ok" or "FAIL"; the exit status is the number of failures (0: all passed).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The whole run is bounded (QUILLFIN_WIN_E2E_TIMEOUT seconds): past it, timeout ends this script
# and what it started, and the EXIT trap below still stops wine and the X server.
if [ -z "${QUILLFIN_WIN_E2E_BOUNDED:-}" ]; then
  export QUILLFIN_WIN_E2E_BOUNDED=1
  exec timeout --kill-after=30 "${QUILLFIN_WIN_E2E_TIMEOUT:-1800}" "$0" "$@"
fi
run_ctest=
if [ "${1:-}" = --ctest ]; then
  run_ctest=1
  shift
fi
win=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
shots=${3:-$win/e2e-shots}
mkdir -p "$shots"
check_tool=$native/tests/win/win-screen-check
# A screen with room for the device at zoom 2: Ctrl+Plus grows it only as far as it fits.
WINE_SCREEN=${WINE_SCREEN:-1600x1000x24}
screen_size=${WINE_SCREEN%x*}
# Where PLAY centres the device on it: "X Y" at a zoom.
centre_at() { echo $(((${screen_size%x*} - 611 * $1) / 2)) $(((${screen_size#*x} - 319 * $1) / 2)); }
# shellcheck source=tests/win/wine-session.sh
source "$here/wine-session.sh"

failures=0
ok() { echo "ok   $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {  # expect NAME COMMAND...: the command's success is the check's
  local name=$1
  shift
  if "$@"; then ok "$name"; else fail "$name"; fi
}

# Waits up to $2 s for a visible window titled exactly $1; prints its id.
find_window() {
  local title=$1 seconds=${2:-30} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# within SECONDS COMMAND...: polls COMMAND until it succeeds, for at most SECONDS of wall time
# (however slow each try is on a loaded machine); fails if it never does.
within() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}
geometry() {  # geometry ID: sets X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
shot() { import -window root "$1"; }
# shot_until SECONDS FILE CHECK...: shoots the screen into FILE until CHECK (which reads FILE)
# passes, for at most SECONDS: a window may still be painting when the state it shows is there.
shot_until() {
  local until=$((SECONDS + $1)) file=$2
  shift 2
  until shot "$file" && "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}
winepath_of() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
lcd() { "$check_tool" lcd "$1" "$DEV_X" "$DEV_Y"; }
probe_tool=$win/tests/win/win-probe.exe
probe() { "$WINE" "$probe_tool" "$@" 2>/dev/null | tr -d '\r'; }
cursor_at() {  # cursor_at X Y: the X server's cursor with the pointer there
  xdotool mousemove "$1" "$2"
  sleep 0.3
  "$check_tool" cursor
}
wait_tooltip() {  # wait_tooltip TEXT: up to 5 s for the tooltip on the screen to say TEXT; prints what it said
  local said=
  for _ in $(seq 10); do
    said=$(probe tooltip | sed -n 's/^tooltip //p')
    [ "$said" = "$1" ] && break
    sleep 0.2
  done
  echo "$said"
}

splash_client() {  # splash_client ID [ZOOM]: sets client_x, client_y, the splash's client area's corner
  local zoom=${2:-1}
  geometry "$1"
  # The client area is the window's bottom 269 x 293 times the zoom (a caption, if drawn, sits
  # above it).
  client_x=$((X + (WIDTH - 269 * zoom) / 2))
  client_y=$((Y + HEIGHT - 293 * zoom))
}
# press_play SPLASH ZOOM SHOT: PLAY clicked on the splash; the device must then be in the middle
# of the screen at that zoom and drawn there at once, every segment lit, pixel for pixel, in a
# shot ($shots/SHOT.png) taken while the splash may still be going (without a window manager,
# wine holds the program for up to 2 s when it hides the splash). Sets device, DEV_X, DEV_Y.
press_play() {
  local zoom=$2 name=$3 cx cy
  read -r cx cy < <(centre_at "$zoom")
  splash_client "$1" "$zoom"
  if [ "${PLAY_BY_KEY:-}" ]; then
    # The keys go to the splash once it is in front: a click on its title (no link, no PLAY)
    # puts it there, as a user's would.
    xdotool mousemove $((client_x + 134 * zoom)) $((client_y + 8 * zoom)) click 1
    for _ in $(seq 20); do [ "$(probe foreground)" = QuillfinSplashForm ] && break; sleep 0.2; done
    xdotool key Return
  else
    xdotool mousemove $((client_x + 134 * zoom)) $((client_y + 270 * zoom)) click 1
  fi
  DEV_X=$cx
  DEV_Y=$cy
  if ! device=$(find_window 'Quillfin Simulator' 10); then
    fail "PLAY shows the device window"
    return
  fi
  for _ in $(seq 50); do geometry "$device"; [ "$X,$Y" = "$cx,$cy" ] && break; sleep 0.1; done
  expect "PLAY places the device at $cx,$cy at zoom $zoom (was $X,$Y, ${WIDTH}x$HEIGHT)" \
    test "$X,$Y,$WIDTH,$HEIGHT" = "$cx,$cy,$((611 * zoom)),$((319 * zoom))"
  DEV_X=$X
  DEV_Y=$Y
  expect "right after PLAY the device shows every segment at zoom $zoom, pixel for pixel" \
    shot_until 5 "$shots/$name.png" "$check_tool" all-segments "$shots/$name.png" "$DEV_X" "$DEV_Y" "$zoom"
}

# A click on the face (no drag) brings the device window to the front, as a user would; the
# keys that follow wait until wine says it is there, since a loaded machine can take longer
# than any fixed pause.
focus_device() {
  xdotool mousemove $((DEV_X + 600)) $((DEV_Y + 160)) click 1
  for _ in $(seq 20); do
    [ "$(probe foreground)" = QuillfinForm1 ] && return
    sleep 0.2
  done
  echo "note: the device is not in front after a click on it (front: $(probe foreground))" >&2
}

run_dir=$win/run
start_program() {  # start_program DIR [ARGS...]: runs quillfin.exe (or $PROGRAM) from DIR
  local dir=$1
  shift
  rm -f "$win/e2e/status"
  (cd "$dir" && QUILLFIN_FIGURES_FILE="$win/e2e/figures.txt" "$WINE" "${PROGRAM:-quillfin.exe}" "$@" >"$win/e2e/program.log" 2>&1
   echo $? >"$win/e2e/status") &
}
wait_status() {  # wait_status SECONDS: the program's exit status, or "running"
  for _ in $(seq $(($1 * 10))); do
    [ -f "$win/e2e/status" ] && { cat "$win/e2e/status"; return; }
    sleep 0.1
  done
  echo running
}

trap wine_session_stop EXIT
trap 'echo "e2e.sh: stopped by a signal (the run timed out?)" >&2; exit 143' TERM INT
started=$(date +%s)
wine_session_start "$win" || { echo "FAIL the wine session did not start"; exit 1; }
"$WINE" reg delete 'HKCU\Software\Brenlow\Quillfin' /f >/dev/null 2>&1 || true
echo "wine session ready in $(($(date +%s) - started)) s on $DISPLAY"
if [ -n "$run_ctest" ]; then
  expect "the cross-built test programs pass under wine" ctest --test-dir "$win" --output-on-failure --timeout 300
fi

# The shell hands web and mail links to wine's browser launcher, which runs the first program
# of its lists: here one that writes down what it was given.
opened=$win/e2e/opened.txt
opener=$win/e2e/open-link.sh
rm -f "$opened"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$opener"
chmod +x "$opener"
for list in Browsers Mailers; do
  "$WINE" reg add 'HKCU\Software\Wine\WineBrowser' /v "$list" /d "$opener" /f >/dev/null 2>&1
done
# A text file opens in Notepad, as on Windows; the prefix wine makes knows the kind of file
# but not its name ending.
"$WINE" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1

# --- --help: without a console to write to, the text comes in a box; only what this program
# offers, so no controller buttons that it does not read ---
rm -f "$win/e2e/status"
(cd "$run_dir" && "$WINE" quillfin.exe --help >/dev/null 2>&1; echo $? >"$win/e2e/status") &
help_text=
for _ in $(seq 100); do help_text=$(probe box) && break; sleep 0.2; done
while IFS= read -r line; do printf '     %s\n' "$line"; done <<<"$help_text"
# The inner shells read the help as their $0, expanded there, not here.
# shellcheck disable=SC2016
expect "--help lists the options and Windows' own keys (F11, Ctrl+M, the d-pad)" \
  bash -c 'for w in --mute "--zoom N" F11 Ctrl+M d-pad; do grep -qF -- "$w" <<<"$0" || exit 1; done' "$help_text"
# shellcheck disable=SC2016
expect "and none it does not have (controller buttons X, Y, A, Start)" \
  bash -c '! grep -qE "^ *(X, Y|Start) +(TIME|the menu)" <<<"$0"' "$help_text"
xdotool key Return
status=$(wait_status 15)
expect "--help ends with status 0 (status $status)" test "$status" = 0
[ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1

# --- start-up: the splash, then PLAY centres the device ---
start_program "$run_dir"
if splash=$(find_window 'About Quillfin\.\.\.' 60); then
  ok "the splash is on the screen"
else
  fail "the splash is on the screen"
  cat "$win/e2e/program.log"
  exit 1
fi
sleep 0.5
shot "$shots/splash.png"
splash_client "$splash"

# --- one task-bar entry for the program, titled as the program ---
bar=$(probe taskbar | tr '\n' ';')
expect "Windows gives the program one task-bar button, \"Quillfin (Horvik) Simulator\" ($bar)" \
  test "$bar" = "taskbar Quillfin (Horvik) Simulator;"
# What a Linux task bar reads of wine's X windows: all but the entry are marked to skip it.
x_bar=
for id in $(xdotool search --name 'Quillfin' 2>/dev/null); do
  xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR || x_bar+="$(xdotool getwindowname "$id");"
done
expect "on X too only the program's entry stands on the task bar ($x_bar)" test "$x_bar" = "Quillfin (Horvik) Simulator;"

# --- the splash's links: the hand over them, a click hands the address to the shell ---
link_cursor=$(cursor_at $((client_x + 135)) $((client_y + 219)))
xdotool click 1
xdotool mousemove $((client_x + 135)) $((client_y + 241)) click 1
for _ in $(seq 100); do [ "$(wc -l <"$opened" 2>/dev/null)" = 2 ] && break; sleep 0.1; done
links=$(tr '\n' ' ' <"$opened" 2>/dev/null)
expect "the web link opens https://quillfin.example.org/ in the browser (opened: $links)" \
  grep -qF 'https://quillfin.example.org/' "$opened"
expect "the e-mail link opens mailto:team@quillfin.example.org in the mailer" \
  grep -qF 'mailto:team@quillfin.example.org' "$opened"

# --- the links from the keyboard: Tab marks the web link, Return opens it; Shift+Tab goes
# round to the e-mail link, Space opens it; Esc leaves the links, so Return is PLAY again ---
opened_lines() { wc -l <"$opened" 2>/dev/null || echo 0; }
xdotool mousemove $((client_x + 260)) $((client_y + 5))
xdotool key Tab
sleep 0.3
shot "$shots/splash-tab-link.png"
xdotool key Return
for _ in $(seq 100); do [ "$(opened_lines)" = 3 ] && break; sleep 0.1; done
expect "Tab, Return on the splash opens the web link ($(sed -n 3p "$opened"))" \
  test "$(sed -n 3p "$opened")" = 'https://quillfin.example.org/'
xdotool key shift+Tab space
for _ in $(seq 100); do [ "$(opened_lines)" = 4 ] && break; sleep 0.1; done
expect "Shift+Tab, Space opens the e-mail link ($(sed -n 4p "$opened"))" \
  test "$(sed -n 4p "$opened")" = 'mailto:team@quillfin.example.org'
xdotool key Escape

press_play "$splash" 1 all-segments
splash_hidden() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^About Quillfin\.\.\.$' >/dev/null || return 0
    sleep 0.1
  done
  return 1
}
expect "PLAY hides the splash" splash_hidden

# --- hints and cursors: the hand over TIME and ACL, the help cursor over the others ---
if [ -x "$probe_tool" ]; then
  arrow_cursor=$(cursor_at $((DEV_X + 600)) $((DEV_Y + 10)))
  time_cursor=$(cursor_at $((DEV_X + 83)) $((DEV_Y + 86)))
  hint=$(wait_tooltip "Click to view current time (hold to view alarm time)")
  expect "the hint over TIME shows its text (\"$hint\")" \
    test "$hint" = "Click to view current time (hold to view alarm time)"
  acl_cursor=$(cursor_at $((DEV_X + 87)) $((DEV_Y + 185)))
  left_cursor=$(cursor_at $((DEV_X + 85)) $((DEV_Y + 234)))
  hint=$(wait_tooltip "Use left arrow key to start/move left")
  expect "the hint over the left button shows its text (\"$hint\")" test "$hint" = "Use left arrow key to start/move left"
  alarm_cursor=$(cursor_at $((DEV_X + 87)) $((DEV_Y + 137)))
  echo "     cursors: arrow $arrow_cursor; hand $time_cursor; help $left_cursor"
  expect "one cursor over TIME, ACL and the splash's links (the hand)" \
    test -n "$time_cursor" -a "$time_cursor" = "$acl_cursor" -a "$time_cursor" = "$link_cursor"
  expect "one cursor over the left button and the alarm (help)" test -n "$left_cursor" -a "$left_cursor" = "$alarm_cursor"
  expect "the hand, the help cursor and the face's arrow differ" \
    test "$time_cursor" != "$arrow_cursor" -a "$left_cursor" != "$arrow_cursor" -a "$time_cursor" != "$left_cursor"
  xdotool mousemove $((DEV_X + 600)) $((DEV_Y + 10))
  sleep 0.3
else
  fail "the hints: no $probe_tool (tools/build-win.sh --tests makes it)"
fi

# --- another program's DestroyWindow on our windows: Windows refuses it, the program goes on ---
if [ -x "$probe_tool" ]; then
  destroyed=$(probe destroy QuillfinForm1)
  expect "DestroyWindow from another process is refused ($destroyed)" test "${destroyed%% *}" = refused
  expect "the device window is still there after it" test -n "$(probe size QuillfinForm1)"
fi

# --- TIME held: the alarm time; released: the clock ---
clock_now() { date -d "$1" +%l%M | tr ' ' '_'; }
# shows NAME NUMBER...: a shot NAME.png shows one of those numbers; sets shown.
shows() {
  local name=$1 n
  shift
  shot "$shots/$name.png"
  shown=$(lcd "$shots/$name.png" | sed -n 's/^number //p')
  for n in "$@"; do [ "$shown" = "$n" ] && return 0; done
  return 1
}
xdotool mousemove $((DEV_X + 83)) $((DEV_Y + 86)) mousedown 1
within 5 shows time-held 1200
held=$shown
xdotool mouseup 1
within 5 shows clock "$(clock_now '-1 min')" "$(clock_now now)" "$(clock_now '+1 min')"
clock=$shown
expect "TIME held shows the alarm time 12:00 (\"$held\")" test "$held" = "1200"
expect "TIME released shows the clock (\"$clock\" at $(date +%H:%M))" \
  test "$clock" = "$(clock_now '-1 min')" -o "$clock" = "$(clock_now now)" -o "$clock" = "$(clock_now '+1 min')"

# --- ACL: blank while held, all segments again after ---
acl_blank() {
  shot "$shots/acl-held.png"
  "$check_tool" lcd "$shots/acl-held.png" "$DEV_X" "$DEV_Y" | grep -q '^lit number "    "; lit: ;'
}
acl_all() {
  shot "$shots/acl-released.png"
  "$check_tool" all-segments "$shots/acl-released.png" "$DEV_X" "$DEV_Y" >/dev/null
}
xdotool mousemove $((DEV_X + 87)) $((DEV_Y + 185)) mousedown 1
expect "ACL held blanks the LCD" within 5 acl_blank
xdotool mouseup 1
within 5 acl_all
expect "ACL released shows every segment again" \
  "$check_tool" all-segments "$shots/acl-released.png" "$DEV_X" "$DEV_Y"

# --- game A: one move per held key, then played to its end ---
xdotool mousemove $((DEV_X + 600)) $((DEV_Y + 10))
xdotool key Left
game_started() {  # GAME A alone (not the all-segments screen) and one fisherman
  local seen
  shot "$shots/game-start.png"
  seen=$(lcd "$shots/game-start.png")
  grep -q 'Im_GameA' <<<"$seen" && ! grep -q 'Im_GameB' <<<"$seen" &&
    [ "$(grep -o 'Im_Man[123] ' <<<"$seen" | tr -d '\n')" = "Im_Man2 " ]
}
within 10 game_started
before=$(lcd "$shots/game-start.png" | grep -o 'Im_Man[123] ' | head -1)
xdotool keydown Right
sleep 1.5
xdotool keyup Right
sleep 0.2
shot "$shots/held-key.png"
after=$(lcd "$shots/held-key.png" | grep -o 'Im_Man[123] ' | head -1)
expect "a held key gives one move ($before-> $after)" test "$before" = "Im_Man2 " -a "$after" = "Im_Man3 "
shot "$shots/mid-game.png"
final=$("$check_tool" play-game-a - "$DEV_X" "$DEV_Y" | sed -n 's/^final score //p')
expect "game A played to its end (final score $final)" test -n "$final"
scores() { reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' 2>/dev/null | tr -d '\r'); }
# A new best is written as the game ends: looked for until it is there (a game of 0 points
# writes none, so that case reads the registry once).
stored() { scores; grep -qi HiScoreA <<<"$reg"; }
if [ "${final:-0}" -gt 0 ]; then within 10 stored; else scores; fi
while IFS= read -r line; do echo "     $line"; done <<<"$reg"
if [ "${final:-0}" -gt 0 ]; then
  expect "the best score $final is in wine's registry" \
    bash -c "grep -Eiq 'HiScoreA[[:space:]]+REG_SZ[[:space:]]+0*$final\$' <<<\"\$0\"" "$reg"
else
  expect "a game of 0 points stores no best score" bash -c "! grep -qi HiScoreA <<<\"\$0\"" "$reg"
fi

# --- the drag: the pressed point of the face stays under the pointer ---
xdotool mousemove $((DEV_X + 590)) $((DEV_Y + 300)) mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((DEV_X + 590 - 10 * step)) $((DEV_Y + 300 - 8 * step))
  sleep 0.1
done
xdotool mouseup 1
moved_to() { geometry "$device"; [ "$X,$Y" = "$1,$2" ]; }
within 5 moved_to $((DEV_X - 40)) $((DEV_Y - 32))
expect "dragging the face moves the device with the pointer (to $X,$Y)" test "$X,$Y" = "$((DEV_X - 40)),$((DEV_Y - 32))"
DEV_X=$X
DEV_Y=$Y

# --- the zoom from the keyboard, drawn from the pictures of its size, remembered, and back ---
# To the screen's corner first, so that most of the doubled window is on the screen.
xdotool mousemove $((DEV_X + 300)) $((DEV_Y + 200)) mousedown 1
xdotool mousemove $((DEV_X / 2 + 300)) $((DEV_Y / 2 + 200))
sleep 0.1
xdotool mousemove 300 200
sleep 0.1
xdotool mouseup 1
sleep 0.3
geometry "$device"
DEV_X=$X
DEV_Y=$Y
xdotool key ctrl+plus
sized() { geometry "$device"; [ "$WIDTH,$HEIGHT" = "$1,$2" ]; }
within 5 sized 1222 638
expect "Ctrl+Plus doubles the device window (${WIDTH}x$HEIGHT)" test "$WIDTH,$HEIGHT" = "1222,638"
# The game above has ended in the clock: ACL brings every segment back.
xdotool mousemove $((DEV_X + 2 * 87)) $((DEV_Y + 2 * 185)) click 1
# Off the button (onto the face, which has no hint), so that no tooltip covers the screen.
xdotool mousemove $((DEV_X + 1000)) $((DEV_Y + 20))
expect "at zoom 2 the all-segments screen is the desktop program's drawing at zoom 2 pixel for pixel" \
  shot_until 5 "$shots/all-segments-zoom2.png" "$check_tool" all-segments "$shots/all-segments-zoom2.png" "$DEV_X" "$DEV_Y" 2
reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' /v Zoom 2>/dev/null | tr -d '\r')
expect "the zoom is remembered in the registry" bash -c "grep -Eq 'Zoom[[:space:]]+REG_SZ[[:space:]]+2\$' <<<\"\$0\"" "$reg"
xdotool key ctrl+0
within 5 sized 611 319
expect "Ctrl+0 gives the device its own size again (${WIDTH}x$HEIGHT)" test "$WIDTH,$HEIGHT" = "611,319"

# --- F11: full screen, the device at the largest whole zoom that fits, centred on black ---
full_zoom=$(( (${screen_size%x*} / 611) < (${screen_size#*x} / 319) ? (${screen_size%x*} / 611) : (${screen_size#*x} / 319) ))
full_x=$(( (${screen_size%x*} - 611 * full_zoom) / 2 ))
full_y=$(( (${screen_size#*x} - 319 * full_zoom) / 2 ))
focus_device
xdotool key F11
for _ in $(seq 50); do geometry "$device"; [ "$WIDTH"x"$HEIGHT" = "$screen_size" ] && break; sleep 0.1; done
expect "F11 makes the device window cover the screen (${WIDTH}x$HEIGHT at $X,$Y)" \
  test "$X,$Y,${WIDTH}x$HEIGHT" = "0,0,$screen_size"
xdotool mousemove 5 5
expect "full screen shows every segment at zoom $full_zoom in the middle, pixel for pixel" \
  shot_until 5 "$shots/full-screen.png" "$check_tool" all-segments "$shots/full-screen.png" "$full_x" "$full_y" "$full_zoom"
expect "and black around it" bash -c "[ \"\$(convert '$shots/full-screen.png' -crop ${full_x}x${screen_size#*x}+0+0 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)\" = 0 ]"
reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' /v FullScreen 2>/dev/null | tr -d '\r')
expect "full screen is remembered" bash -c "grep -Eq 'FullScreen[[:space:]]+REG_SZ[[:space:]]+1\$' <<<\"\$0\"" "$reg"
# A click on the black beside the face puts the keys there again, and does nothing else.
xdotool mousemove 5 5 click 1
xdotool key F11
for _ in $(seq 50); do geometry "$device"; [ "$WIDTH,$HEIGHT" = "611,319" ] && break; sleep 0.1; done
expect "F11 again gives the window back where it was (${WIDTH}x$HEIGHT at $X,$Y)" \
  test "$X,$Y,$WIDTH,$HEIGHT" = "$DEV_X,$DEV_Y,611,319"
reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' /v FullScreen 2>/dev/null | tr -d '\r')
expect "and that is remembered too" bash -c "grep -Eq 'FullScreen[[:space:]]+REG_SZ[[:space:]]+0\$' <<<\"\$0\"" "$reg"

# --- F1: the about window; Esc: the end, status 0 ---
focus_device
xdotool key F1
if find_window 'About the author\.\.\.' 10 >/dev/null; then
  ok "F1 opens the about window"
  sleep 0.5
  shot "$shots/about.png"
  xdotool key Escape
  about_gone() {
    for _ in $(seq 50); do
      xdotool search --onlyvisible --name '^About the author\.\.\.$' >/dev/null || return 0
      sleep 0.1
    done
    return 1
  }
  expect "Esc closes the about window" about_gone
  expect "and the program goes on" test "$(wait_status 1)" = running
else
  fail "F1 opens the about window"
fi

# --- the right-click menu, an item chosen with the keyboard: View 'Readme.txt' ---
focus_device
xdotool mousemove $((DEV_X + 600)) $((DEV_Y + 160)) click 3
menu_shown() { menu_state=$(probe menu); [ "$menu_state" = "menu shown" ]; }
within 5 menu_shown
shot "$shots/menu.png"
expect "a right click on the face shows the pop-up menu ($menu_state)" test "$menu_state" = "menu shown"
xdotool key Down Down Return
if find_window '.*[Rr]eadme.*' 20 >/dev/null; then
  ok "Down, Down, Return in the menu opens readme.txt through the shell"
  "$WINE" taskkill /f /im notepad.exe >/dev/null 2>&1
else
  fail "Down, Down, Return in the menu opens readme.txt through the shell"
fi

focus_device
xdotool key Escape
status=$(wait_status 15)
expect "Esc ends the program with status 0 (status $status)" test "$status" = 0
# Left running by a failure above, it would take the next program's keys.
[ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1

# --- the sound reaches waveOut: the program's measuring build (the same run, telling what its
# sound stream took up) starts a game, whose start tune must go through the stream ---
rm -f "$win/e2e/figures.txt"
PROGRAM=$win/bench/win/quillfin-figures.exe start_program "$run_dir"
if splash=$(find_window 'About Quillfin\.\.\.' 30); then
  press_play "$splash" 1 all-segments-figures
  splash_hidden
  focus_device
  xdotool key Left
  # Until the game is on the LCD (the start tune plays with it), then a second for the stream.
  for _ in $(seq 25); do
    shot "$win/e2e/figures-game.png"
    lcd "$win/e2e/figures-game.png" | grep -q 'lit: Im_Man2 .*Im_GameA;' && break
    sleep 0.2
  done
  sleep 1
  xdotool key Escape
fi
status=$(wait_status 15)
[ "$status" = running ] && "$WINE" taskkill /f /im quillfin-figures.exe >/dev/null 2>&1
if [ -f "$win/e2e/figures.txt" ]; then
  tr -d '\r' <"$win/e2e/figures.txt" | sed 's/^/     /'
  expect "the start sound went through waveOut (its play taken up by the stream)" \
    bash -c "tr -d '\r' <'$win/e2e/figures.txt' | awk '/^start_plays_taken_up/ { found = \$2 >= 1 } END { exit !found }'"
else
  fail "the measuring build wrote its figures"
fi

# --- a start at zoom 2 from the command line: PLAY shows the doubled device at once, and a
# game A runs on it; the zoom is remembered for the installed program's run below ---
start_program "$run_dir" --zoom 2
if splash=$(find_window 'About Quillfin\.\.\.' 30); then
  sleep 0.5
  shot "$shots/splash-zoom2.png"
  size=$(probe size QuillfinSplashForm)
  expect "at zoom 2 the splash is twice its size ($size)" test "$size" = "538 586"
  press_play "$splash" 2 all-segments-start-zoom2
  # The pointer rests on the LCD, which has no hint; the device has the focus since PLAY.
  xdotool key Left
  game_a_zoom2() {
    shot "$shots/mid-game-zoom2.png"
    lit=$("$check_tool" lcd "$shots/mid-game-zoom2.png" "$DEV_X" "$DEV_Y" 2 | sed -n 's/^lit //p')
    grep -q 'lit: Im_Man2 .*Im_GameA;' <<<"$lit"
  }
  within 10 game_a_zoom2
  expect "Left starts game A on the doubled device, the fisherman in the middle ($lit)" \
    bash -c "grep -q 'lit: Im_Man2 .*Im_GameA;' <<<\"\$0\"" "$lit"
  # P pauses the game: the face dimmed, nothing moves; P again goes on.
  area="$((611 * 2))x$((319 * 2))+$DEV_X+$DEV_Y"
  brightness() { convert "$1" -crop "$area" -colorspace Gray -format '%[fx:int(mean*1000)]' info:; }
  xdotool key p
  sleep 0.5
  shot "$shots/paused-zoom2.png"
  sleep 1.5
  shot "$shots/paused-later-zoom2.png"
  changed() {  # changed A B: how many pixels of the device differ between two shots
    convert "$1" -crop "$area" +repage "$win/e2e/a.png"
    convert "$2" -crop "$area" +repage "$win/e2e/b.png"
    compare -metric AE "$win/e2e/a.png" "$win/e2e/b.png" null: 2>&1
  }
  moved=$(changed "$shots/paused-zoom2.png" "$shots/paused-later-zoom2.png")
  expect "P pauses the game: nothing on the face moves in 1.5 s ($moved pixels changed)" test "$moved" = 0
  lit_now=$(brightness "$shots/mid-game-zoom2.png")
  dim=$(brightness "$shots/paused-zoom2.png")
  expect "and the face is dimmed (brightness $dim against $lit_now)" test "$dim" -lt $((lit_now * 3 / 4))
  xdotool key p
  sleep 1.5
  shot "$shots/resumed-zoom2.png"
  moved=$(changed "$shots/paused-later-zoom2.png" "$shots/resumed-zoom2.png")
  expect "P again goes on with the game ($moved pixels changed)" test "$moved" -gt 0
  # Ctrl+Down and Ctrl+Up: the volume a step down and up again, remembered.
  volume() { "$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' /v Volume 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
  xdotool key ctrl+Down
  sleep 0.3
  quieter=$(volume)
  xdotool key ctrl+Up
  sleep 0.3
  expect "Ctrl+Down and Ctrl+Up step the volume down and up, remembered ($quieter, then $(volume))" \
    test "$quieter,$(volume)" = "3,4"
  # Minimized from the task bar, the game pauses by itself and waits for P when it is back.
  probe minimize QuillfinApplication
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Quillfin Simulator$' >/dev/null || break; sleep 0.1; done
  probe restore QuillfinApplication
  find_window 'Quillfin Simulator' 10 >/dev/null
  sleep 0.5
  shot "$shots/restored-zoom2.png"
  sleep 1
  shot "$shots/restored-later-zoom2.png"
  moved=$(changed "$shots/restored-zoom2.png" "$shots/restored-later-zoom2.png")
  dim=$(brightness "$shots/restored-zoom2.png")
  expect "minimized, the game paused by itself: back, it is dimmed and still ($dim against $lit_now, $moved pixels changed)" \
    test "$dim" -lt $((lit_now * 3 / 4)) -a "$moved" = 0
  focus_device
  xdotool key p
  xdotool key F1
  if find_window 'About the author\.\.\.' 10 >/dev/null; then
    sleep 0.5
    shot "$shots/about-zoom2.png"
    size=$(probe size QuillfinAboutForm)
    expect "at zoom 2 the about window is twice its size ($size)" test "$size" = "550 448"
    xdotool key Escape
  else
    fail "F1 opens the about window at zoom 2"
  fi
  focus_device
  xdotool key Escape
  status=$(wait_status 15)
  expect "Esc ends the zoom-2 run with status 0 (status $status)" test "$status" = 0
  [ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1
else
  fail "a start with --zoom 2 shows the splash"
fi

# --- a missing GOT.WAV: the error box, then a failed start ---
broken=$win/e2e/broken-run
rm -rf "$broken"
cp -r "$run_dir" "$broken"
rm "$broken/SOUND/GOT.WAV"
start_program "$broken"
if box=$(find_window 'Error' 30); then
  ok "a missing GOT.WAV shows the error box"
  sleep 0.5
  shot "$shots/missing-sound.png"
  geometry "$box"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 15)) click 1
  xdotool key Return
else
  fail "a missing GOT.WAV shows the error box"
fi
status=$(wait_status 15)
expect "a missing GOT.WAV ends the program with a failure (status $status)" test "$status" != 0 -a "$status" != running

# --- no sound device (wine's audio drivers switched off): a start asks for the sound folder's
# box; --mute plays; Ctrl+M then keeps the sound off, says so, and remembers nothing, so the
# next start works ---
"$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
start_program "$run_dir"
if find_window 'Error' 30 >/dev/null; then
  ok "with no sound device a start shows the sound folder's box"
  xdotool key Return
else
  fail "with no sound device a start shows the sound folder's box"
fi
status=$(wait_status 15)
expect "and ends with a failure (status $status)" test "$status" = 1
[ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1
start_program "$run_dir" --mute
if splash=$(find_window 'About Quillfin\.\.\.' 30); then
  # Return on the splash is PLAY (the zoom the runs above left is 2).
  PLAY_BY_KEY=1 press_play "$splash" 2 muted-no-device
  focus_device
  xdotool key ctrl+m
  if box=$(find_window 'Sound' 15); then
    ok "Ctrl+M with no sound device tells that the sound stays off"
    sleep 0.3
    shot "$shots/no-sound-device.png"
    xdotool key Return
  else
    fail "Ctrl+M with no sound device tells that the sound stays off"
  fi
  reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' /v Mute 2>/dev/null | tr -d '\r')
  expect "the sound setting stays off in the registry" bash -c "grep -Eq 'Mute[[:space:]]+REG_SZ[[:space:]]+1\$' <<<\"\$0\"" "$reg"
  focus_device
  xdotool key Escape
  status=$(wait_status 15)
  expect "the muted run ends with status 0 (status $status)" test "$status" = 0
  [ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1
  start_program "$run_dir"
  if splash=$(find_window '(About Quillfin\.\.\.|Error)' 30) && [ "$(xdotool getwindowname "$splash")" != Error ]; then
    ok "the next start, still without a device, comes up muted"
    PLAY_BY_KEY=1 press_play "$splash" 2 muted-restart
    focus_device
    xdotool key Escape
  else
    fail "the next start, still without a device, comes up muted"
  fi
  status=$(wait_status 15)
  expect "and ends with status 0 (status $status)" test "$status" = 0
  [ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1
else
  fail "a start with --mute and no sound device shows the splash"
fi
"$WINE" reg delete 'HKCU\Software\Wine\Drivers' /v Audio /f >/dev/null 2>&1
"$WINE" reg delete 'HKCU\Software\Brenlow\Quillfin' /v Mute /f >/dev/null 2>&1

# --- the installer: a silent per-user install, a run from there, a clean uninstall ---
msis=("$win"/dist/quillfin-*-win64.msi)
msi=${msis[0]}
if [ -f "$msi" ]; then
  drive=$WINEPREFIX/drive_c
  installed_list() { "$WINE" uninstaller --list 2>/dev/null | tr -d '\r' | grep -F '|||Quillfin (Horvik) Simulator'; }
  # The uninstall entry's value $2 of product $1, wherever this wine keeps per-user entries.
  entry_value() {
    local key
    for key in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
               'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
               'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
      "$WINE" reg query "$key\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | grep . && return
    done
  }
  older=$(find "$win/upgrade-test" -maxdepth 1 -name 'quillfin-*-win64.msi' 2>/dev/null | head -n1)
  if [ -n "$older" ]; then
    "$WINE" msiexec /i "$(winepath_of "$older")" /qn >/dev/null 2>&1
    older_code=$(installed_list | cut -d'|' -f1)
    expect "an older version installs first (${older##*/}: $older_code)" test -n "$older_code"
  else
    fail "the upgrade: no $win/upgrade-test/quillfin-*-win64.msi (tools/build-win.sh --tests --package makes it)"
  fi
  "$WINE" msiexec /i "$(winepath_of "$msi")" /qn >/dev/null 2>&1
  entries=$(installed_list)
  code=$(cut -d'|' -f1 <<<"$entries")
  expect "installing the newer version replaces the older: one entry, a new one ($(tr '\n' ' ' <<<"$entries"))" \
    test "$(grep -c . <<<"$entries")" = 1 -a "$code" != "${older_code:-}"
  installed=$(find "$drive/users" -path '*/AppData/Local/Programs/Quillfin/quillfin.exe' 2>/dev/null | head -1)
  expect "msiexec installs the program into the user's programs folder (${installed#"$drive"/})" test -n "$installed"
  link=$(find "$drive/users" -path '*/Start Menu/Programs/Quillfin (Horvik) Simulator.lnk' 2>/dev/null | head -1)
  expect "the install adds a Start-menu entry" test -n "$link"
  if [ -n "$installed" ]; then
    installed_dir=$(dirname "$installed")
    versions=$(probe version "$(winepath_of "$installed")" | tr '\n' ';')
    shown=$(entry_value "$code" DisplayVersion)
    IFS=. read -r major minor patch <<<"$shown"
    expect "one version in the program file and the uninstall entry ($versions entry $shown)" \
      test -n "$shown" -a "$versions" = \
      "file $((10#${major:-0})).$((10#${minor:-0})).$((10#${patch:-0})).0;FileVersion $shown;ProductVersion $shown;"
    location=$(entry_value "$code" InstallLocation)
    expect "the uninstall entry names the install folder ($location)" \
      test "${location%\\}" = "$(winepath_of "$installed_dir")"
    size=$(entry_value "$code" Size)
    expect "the uninstall entry gives the size, $(du -sk "$installed_dir" | cut -f1) KiB on disk ($size)" \
      test "${size:-0}" -gt 0 -a "${size:-0}" -le "$(du -sk "$installed_dir" | cut -f1)"
    expect "the install holds the sounds and documents" \
      test -f "$installed_dir/SOUND/GOT.WAV" -a -f "$installed_dir/readme.txt" -a -f "$installed_dir/whatsnew.txt"
    start_program "$installed_dir"
    if splash=$(find_window 'About Quillfin\.\.\.' 30); then
      ok "the installed program starts from its folder"
      # At the zoom the run before remembered in the registry.
      press_play "$splash" 2 all-segments-installed
      focus_device
      xdotool key Escape
    else
      fail "the installed program starts from its folder"
    fi
    status=$(wait_status 15)
    expect "the installed program ends with status 0 (status $status)" test "$status" = 0
    [ "$status" = running ] && "$WINE" taskkill /f /im quillfin.exe >/dev/null 2>&1
  fi
  "$WINE" msiexec /x "$(winepath_of "$msi")" /qn >/dev/null 2>&1
  expect "uninstalling removes the entry ($(installed_list))" test -z "$(installed_list)"
  left=$(find "$drive/users" \( -path '*/Programs/Quillfin*' -o -name 'Quillfin (Horvik) Simulator.lnk' \) 2>/dev/null)
  expect "uninstalling leaves no file behind${left:+ (left: $left)}" test -z "$left"
  reg=$("$WINE" reg query 'HKCU\Software\Brenlow\Quillfin' 2>/dev/null | tr -d '\r')
  expect "uninstalling leaves the best scores in the registry" bash -c "grep -qi HiScoreA <<<\"\$0\" || [ \"\$1\" = 0 ]" "$reg" "${final:-0}"
else
  echo "skip the installer: no $win/dist/quillfin-*-win64.msi (tools/build-win.sh --package makes it)"
fi

echo "Windows end to end: $failures failed, $(($(date +%s) - started)) s"
exit "$failures"

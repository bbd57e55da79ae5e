#!/usr/bin/env bash
# Runs a command on a desktop of its own, made for the end-to-end tests:
#   desktop.sh bare|openbox|wayland|xwayland COMMAND...
# bare:    an Xvfb X server and nothing else;
# openbox: the same with the openbox window manager;
# wayland: the weston compositor as a window of that X server (its x11 back end), so that
#          xdotool's input reaches it and ImageMagick's screenshots see it. The command gets
#          WAYLAND_DISPLAY and QUILLFIN_E2E_DESKTOP; DISPLAY stays the X server's.
# xwayland: the same compositor with its XWayland server; the command also gets that server's
#          display in QUILLFIN_E2E_XWAYLAND_DISPLAY, for X11 clients of the compositor.
# The X server picks a free display itself (-displayfd), so concurrent runs never meet. Its
# screen is 1024x768x24 unless QUILLFIN_E2E_SCREEN names another (bare and openbox only).
# Everything started here is stopped when the command ends, whatever its end; the command has
# QUILLFIN_E2E_TIMEOUT seconds (390 unless set) to end.
set -euo pipefail

kind=${1:?usage: desktop.sh bare|openbox|wayland|xwayland COMMAND...}
shift
case "$kind" in bare|openbox|wayland|xwayland) ;; *) echo "desktop.sh: unknown desktop '$kind'" >&2; exit 2 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-desktop.XXXXXX")
pids=()
cleanup() {
  local pid
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds, for at most SECONDS of wall time
# (however slow each try is on a loaded machine); then WHAT is reported as not come up.
wait_for() {
  local seconds=$1 what=$2
  local until=$((SECONDS + seconds))
  shift 2
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$until" ]; then
      echo "desktop.sh: $what did not come up within ${seconds}s" >&2
      return 1
    fi
    sleep 0.05
  done
}

# The X server writes the display number it took to fd 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${QUILLFIN_E2E_SCREEN:-1024x768x24}" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
pids+=($!)
xvfb_done() { [ -s "$work/display" ] || ! kill -0 "${pids[0]}"; }  # up, or ended
if ! wait_for 20 "Xvfb" xvfb_done || [ ! -s "$work/display" ]; then
  cat "$work/xvfb.log" >&2
  echo "desktop.sh: Xvfb gave no display" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display" | tr -d '[:space:]')"
export DISPLAY
unset WAYLAND_DISPLAY
export QUILLFIN_E2E_DESKTOP=$kind

case "$kind" in
  openbox)
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    pids+=($!)
    wait_for 20 "openbox" sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
      || { cat "$work/wm.log" >&2; exit 1; }
    ;;
  wayland|xwayland)
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # No panel and no screen saver: the whole output is the desktop, as long as the run lasts.
    cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
INI
    # weston's X11 back end drops the first motion X sends it and from then on draws its
    # pointer that far from the X pointer, so that every click lands beside its target. Both
    # pointers stop at the screen's edges, though: a walk to 0,0, to the far corner and back to
    # 0,0 presses them against the same corners and leaves them together, whatever was dropped.
    # One check then shows the drawn pointer where the X pointer is; if it is not, that is a
    # fault of the desktop, reported with a picture of it, never papered over by a second start.
    export WAYLAND_DISPLAY=wayland-e2e
    xwayland=()
    [ "$kind" = xwayland ] && xwayland=(--xwayland)
    weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=wayland-e2e \
           --config="$work/weston.ini" --idle-time=0 "${xwayland[@]}" >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for 30 "weston" test -S "$XDG_RUNTIME_DIR/wayland-e2e" || { cat "$work/weston.log" >&2; exit 1; }
    # The compositor's window must cover the X screen before the tests look at it.
    wait_for 20 "weston's window" sh -c "xwininfo -root -children | grep -q 1024x768+" \
      || { cat "$work/weston.log" >&2; exit 1; }
    xdotool mousemove 0 0 mousemove 1023 767 mousemove 0 0
    # drawn_pointer: the box of what differs from the plain background, "WxH+X+Y".
    drawn_pointer() {
      import -window root png:- 2>/dev/null |
        convert png:- -fill black -opaque '#204060' -format '%@' info: 2>/dev/null
    }
    # pointer_at X Y: the drawn pointer's picture starts at most 8 px up and left of X,Y (its
    # hot spot), as it does when the two pointers agree; not 40 px away.
    pointer_at() {
      local box
      box=$(drawn_pointer) || return 1
      [[ $box =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] || return 1
      local dx=$(($1 - BASH_REMATCH[1])) dy=$(($2 - BASH_REMATCH[2]))
      [ "$dx" -ge 0 ] && [ "$dx" -le 8 ] && [ "$dy" -ge 0 ] && [ "$dy" -le 8 ]
    }
    xdotool mousemove 200 150
    if ! wait_for 10 "weston's pointer at 200,150" pointer_at 200 150; then
      kept=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-desktop-failed.XXXXXX")
      import -window root "$kept/screen.png" 2>/dev/null || true
      cp "$work/weston.log" "$kept/" 2>/dev/null || true
      echo "desktop.sh: weston does not draw its pointer where the X pointer is (200,150):" \
           "it drew '$(drawn_pointer)'; the screen and weston's log are in $kept" >&2
      exit 1
    fi
    # Where the tests park it: the bottom right corner, out of every window's way.
    xdotool mousemove 1023 767
    if [ "$kind" = xwayland ]; then
      # weston names the display its XWayland server listens on (started at the first client).
      wait_for 20 "weston's XWayland display" grep -q "xserver listening on display" "$work/weston.log" \
        || { cat "$work/weston.log" >&2; exit 1; }
      QUILLFIN_E2E_XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n1)
      export QUILLFIN_E2E_XWAYLAND_DISPLAY
    fi
    ;;
esac

# The command is bounded (QUILLFIN_E2E_TIMEOUT seconds, below ctest's own limit) so that a hung
# run still ends here, where the desktop is stopped and weston's log shown.
limit=${QUILLFIN_E2E_TIMEOUT:-390}
timeout --kill-after=10 "$limit" "$@" &
pids+=($!)
set +e
wait "${pids[-1]}"
status=$?
set -e
unset 'pids[-1]'
[ "$status" -ne 124 ] || echo "desktop.sh: '$*' did not end within ${limit}s" >&2
if [ "$status" -ne 0 ] && [ "$kind" != bare ] && [ "$kind" != openbox ]; then
  echo "--- weston's log ---" >&2
  tail -n 40 "$work/weston.log" >&2
fi
exit "$status"

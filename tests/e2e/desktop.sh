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
# Everything started here is stopped when the command ends, whatever its end.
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

# The X server writes the display number it took to fd 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 "${QUILLFIN_E2E_SCREEN:-1024x768x24}" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "desktop.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "desktop.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display" | tr -d '[:space:]')"
unset WAYLAND_DISPLAY
export QUILLFIN_E2E_DESKTOP=$kind

wait_for() {  # seconds, description, test command...
  local seconds=$1 what=$2
  shift 2
  for _ in $(seq $((seconds * 20))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "desktop.sh: $what did not come up" >&2
  return 1
}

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
    # Now and then weston's X11 back end starts deaf to the pointer: X delivers the motion to
    # its window, yet its pointer stays at 0,0 for good, so no click reaches a client. A started
    # compositor is therefore tried first: its drawn pointer must follow one move of the X
    # pointer, or it is stopped and started again.
    pointer_follows() {  # x y: the compositor's pointer is drawn there
      xdotool mousemove "$1" "$2" || return 1
      for _ in $(seq 20); do
        [ "$(import -window root png:- 2>/dev/null | convert png:- -crop "16x16+$1+$2" -format %k info: 2>/dev/null)" \
          != 1 ] && return 0
        sleep 0.1
      done
      return 1
    }
    export WAYLAND_DISPLAY=wayland-e2e
    xwayland=()
    [ "$kind" = xwayland ] && xwayland=(--xwayland)
    for attempt in 1 2 3 4 5; do
      weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=wayland-e2e \
             --config="$work/weston.ini" --idle-time=0 "${xwayland[@]}" >"$work/weston.log" 2>&1 &
      pids+=($!)
      wait_for 30 "weston" test -S "$XDG_RUNTIME_DIR/wayland-e2e" || { cat "$work/weston.log" >&2; exit 1; }
      # The compositor's window must cover the X screen before the tests look at it.
      wait_for 20 "weston's window" sh -c "xwininfo -root -children | grep -q 1024x768+" \
        || { cat "$work/weston.log" >&2; exit 1; }
      # Where the tests park it: the bottom right corner, out of every window's way.
      pointer_follows 40 40 && { xdotool mousemove 1023 767; break; }
      echo "desktop.sh: weston ignores the pointer (attempt $attempt); starting it again" >&2
      kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
      unset 'pids[-1]'
      rm -f "$XDG_RUNTIME_DIR/wayland-e2e" "$XDG_RUNTIME_DIR/wayland-e2e.lock"
      [ "$attempt" -lt 5 ] || { echo "desktop.sh: weston never followed the pointer" >&2; exit 1; }
    done
    if [ "$kind" = xwayland ]; then
      # weston names the display its XWayland server listens on (started at the first client).
      wait_for 20 "weston's XWayland display" grep -q "xserver listening on display" "$work/weston.log" \
        || { cat "$work/weston.log" >&2; exit 1; }
      QUILLFIN_E2E_XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n1)
      export QUILLFIN_E2E_XWAYLAND_DISPLAY
    fi
    ;;
esac

"$@" &
pids+=($!)
set +e
wait "${pids[-1]}"
status=$?
set -e
unset 'pids[-1]'
if [ "$status" -ne 0 ] && [ "$kind" != bare ] && [ "$kind" != openbox ]; then
  echo "--- weston's log ---" >&2
  tail -n 40 "$work/weston.log" >&2
fi
exit "$status"

#!/usr/bin/env bash
# Pictures of the desktop program's device window, for the page's tests to compare with:
#   tests/e2e/desktop.sh bare tools/web/desktop-shots.sh RUN_DIR OUT_DIR
# For zoom 1 and 2: the program (RUN_DIR/quillfin, built natively) started with --zoom N on
# the X server desktop.sh made, PLAY clicked, and the window's first screen (every segment lit,
# 12:00) read off the screen into OUT_DIR/device@Nx.png. Needs an X screen larger than the
# device at zoom 2 (desktop.sh takes QUILLFIN_E2E_SCREEN=1600x1000x24).
set -euo pipefail

run=$(realpath "${1:?usage: desktop-shots.sh RUN_DIR OUT_DIR}")
out=${2:?usage: desktop-shots.sh RUN_DIR OUT_DIR}
mkdir -p "$out"
out=$(realpath "$out")
[ -x "$run/quillfin" ] || { echo "desktop-shots: no program at $run/quillfin (build the target quillfin)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "desktop-shots: no X server (run it under tests/e2e/desktop.sh bare)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-shots.XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

# The id of the visible window of the program titled exactly $1, waited for up to 15 s.
window_of() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "desktop-shots: no window '$1'; the program said:" >&2
  cat "$work/stderr" >&2
  return 1
}

# x y width height of a window on the screen.
geometry_of() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
                                /Width/ {w=$2} /Height/ {h=$2} END {print x+0, y+0, w+0, h+0}'
}

read -r screen_w screen_h < <(xdotool getdisplaygeometry)
for zoom in 1 2; do
  mkdir -p "$work/config-$zoom"
  (cd "$run" && exec env XDG_CONFIG_HOME="$work/config-$zoom" SDL_AUDIODRIVER=dummy XDG_SESSION_TYPE=x11 \
     QT_QPA_PLATFORM=xcb ./quillfin --zoom "$zoom") 2>"$work/stderr" &
  pid=$!

  # PLAY, where the splash shows it: its client area (269 x 293 at zoom 1, below the title bar
  # the window draws itself) grows with the zoom; PLAY's middle is at 134,270 in it.
  splash=$(window_of 'About Quillfin\.\.\.')
  read -r sx sy sw sh < <(geometry_of "$splash")
  scale=$((sw / 269))
  xdotool mousemove $((sx + 134 * scale)) $((sy + sh - 293 * scale + 270 * scale)) click 1
  # The pointer out of the device's way: no hint or pressed look in the picture.
  xdotool mousemove $((screen_w - 1)) $((screen_h - 1))

  device=$(window_of 'Quillfin Simulator')
  want="$((611 * zoom)) $((319 * zoom))"
  shot="$out/device@${zoom}x.png"
  # Read once the window stands still at its size and two readings agree.
  previous=
  for attempt in $(seq 100); do
    sleep 0.1
    read -r dx dy dw dh < <(geometry_of "$device")
    [ "$dw $dh" = "$want" ] || continue
    import -silent -window root -crop "${dw}x${dh}+${dx}+${dy}" +repage -strip "PNG24:$work/shot.png"
    sum=$(md5sum <"$work/shot.png")
    if [ "$sum" = "$previous" ]; then
      mv "$work/shot.png" "$shot"
      break
    fi
    previous=$sum
    [ "$attempt" -lt 100 ] || { echo "desktop-shots: the device window at zoom $zoom never stood still at $want" >&2; exit 1; }
  done
  [ -f "$shot" ] || { echo "desktop-shots: no picture of the device at zoom $zoom" >&2; exit 1; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "desktop-shots: $shot"
done

# shellcheck shell=bash
# Sourced by the Windows program's scripts: a wine of our own on an X server of our own.
#   wine_session_start BUILD_DIR   the prefix BUILD_DIR/wineprefix (the one ctest's runs of the
#                                  cross-built tests use), an Xvfb display, one wineserver
#   wine_session_stop              ends the wineserver and the X server this started
# HOME is a folder of the build with an ALSA null device as its default, so that waveOut opens
# on a machine without a sound card. Everything runs with WINEDEBUG=-all and no add-on prompts.

WINE=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
[ -x "$WINE" ] || WINE=/usr/lib/wine/wine64
WINESERVER=${WINESERVER:-$(dirname "$WINE")/wineserver}
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
WINE_SCREEN=${WINE_SCREEN:-1024x768x24}

wine_session_start() {
  local build=$1
  export WINEPREFIX=$build/wineprefix
  export HOME=$build/e2e/home
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME" "$WINEPREFIX" "$build/e2e"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"

  local n
  for n in $(seq 70 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 "$WINE_SCREEN" -nolisten tcp >"$build/e2e/xvfb.log" 2>&1 &
  WINE_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  # One server for the whole session, kept up between the programs it runs.
  "$WINESERVER" -p
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE" wineboot -i >/dev/null 2>&1
  fi
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
}

wine_session_stop() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  if [ -n "${WINE_XVFB_PID:-}" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
  fi
}

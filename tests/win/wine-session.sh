# shellcheck shell=bash
# Sourced by the Windows program's scripts: a wine of our own on an X server of our own.
#   wine_session_start BUILD_DIR   the prefix BUILD_DIR/wineprefix (the one ctest's runs of the
#                                  cross-built tests use), an Xvfb display, one wineserver
#   wine_session_stop              ends the wineserver and the X server this started (safe to
#                                  call more than once, and before a start that failed)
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

  # The X server takes a free display itself and names it on fd 3 once it accepts
  # connections, so that two sessions (or a desktop test beside one) never meet.
  local display_file=$build/e2e/display until=$((SECONDS + 20))
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 "$WINE_SCREEN" -nolisten tcp >"$build/e2e/xvfb.log" 2>&1 3>"$display_file" &
  WINE_XVFB_PID=$!
  until [ -s "$display_file" ]; do
    if ! kill -0 "$WINE_XVFB_PID" 2>/dev/null || [ "$SECONDS" -ge "$until" ]; then
      cat "$build/e2e/xvfb.log" >&2
      echo "wine-session.sh: Xvfb gave no display within 20 s" >&2
      return 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$display_file" | tr -d '[:space:]')"
  export DISPLAY
  # One server for the whole session, kept up between the programs it runs.
  "$WINESERVER" -p
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 300 "$WINE" wineboot -i >/dev/null 2>&1 || { echo "wine-session.sh: wineboot failed" >&2; return 1; }
  fi
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
}

wine_session_stop() {
  "$WINESERVER" -k 2>/dev/null || true
  timeout 30 "$WINESERVER" -w 2>/dev/null || true
  if [ -n "${WINE_XVFB_PID:-}" ]; then
    kill "$WINE_XVFB_PID" 2>/dev/null || true
    wait "$WINE_XVFB_PID" 2>/dev/null || true
    WINE_XVFB_PID=
  fi
}

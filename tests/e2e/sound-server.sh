#!/usr/bin/env bash
# Runs a command beside a sound server of its own, made for the tests that listen:
#   sound-server.sh COMMAND...
# A PulseAudio server with one null sink (no sound card is needed, nothing is heard), its
# socket, runtime and state in a scratch folder of this run, so concurrent runs never meet. The
# command gets PULSE_SERVER (which SDL's pulseaudio driver and parec follow) and
# QUILLFIN_E2E_SOUND_SINK, the sink's name (its monitor is "<sink>.monitor"). The server is
# stopped and the folder removed when the command ends, whatever its end.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-sound.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkdir -m 700 "$work/runtime" "$work/state" "$work/home"
socket="$work/runtime/native"
sink=quillfin_null
# -n: no configuration of the machine's; the two modules are everything it does. Anonymous
# clients: no cookie to share. Never exits of itself while the command runs.
HOME="$work/home" PULSE_RUNTIME_PATH="$work/runtime" PULSE_STATE_PATH="$work/state" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=file:"$work/server.log" \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
    -L "module-null-sink sink_name=$sink rate=44100 channels=1 format=s16le" \
    -L "module-always-sink" >"$work/server.out" 2>&1 &
server=$!

export PULSE_SERVER="unix:$socket"
for _ in $(seq 200); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { cat "$work/server.out" "$work/server.log" >&2 || true; echo "sound-server.sh: the server did not start" >&2; exit 1; }
  sleep 0.05
done
pactl info >/dev/null 2>&1 || { echo "sound-server.sh: the server gave no answer" >&2; exit 1; }
pactl set-default-sink "$sink"
export QUILLFIN_E2E_SOUND_SINK=$sink

set +e
"$@"
status=$?
set -e
[ "$status" -eq 0 ] || tail -n 20 "$work/server.log" >&2 2>/dev/null || true
exit "$status"

#!/usr/bin/env bash
# The libretro core played end to end in Debian's RetroArch (null video, audio and input
# drivers; its command interface and remote pad on loopback ports of the run's own):
#   tests/libretro/retroarch.sh [BUILD_DIR]
# BUILD_DIR (default build/) holds the core (libretro/quillfin_libretro.so and its .info), its
# art pack and the desktop program (run/quillfin), whose device window right after PLAY the
# core's first frames must equal; its shots are taken on an X server of their own. Everything
# lives in one scratch folder (HOME too) that is removed at the end, whatever the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
core=$build/libretro/quillfin_libretro.so
pack=$build/src/libretro/quillfin-art.pack
for f in "$core" "$build/libretro/quillfin_libretro.info" "$pack" "$build/run/quillfin"; do
  [ -e "$f" ] || { echo "retroarch.sh: no $f (build the targets quillfin_libretro and quillfin)" >&2; exit 1; }
done
command -v retroarch >/dev/null || { echo "retroarch.sh: no retroarch (apt-get install retroarch)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-retroarch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

QUILLFIN_E2E_SCREEN=1600x1000x24 timeout 120 tests/e2e/desktop.sh bare tools/web/desktop-shots.sh \
  "$build/run" "$scratch/desktop" >"$scratch/desktop.log" 2>&1 || { cat "$scratch/desktop.log" >&2; exit 1; }
# The Python of the system, whose gi and zlib the tests use (not a user's own Python).
timeout 600 /usr/bin/python3 tests/libretro/retroarch_e2e.py "$core" "$build/libretro" "$pack" "$scratch/desktop" "$scratch"

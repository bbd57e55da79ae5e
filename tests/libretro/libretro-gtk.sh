#!/usr/bin/env bash
# The libretro core in libretro-gtk from Python, frame by frame against the replay runner:
#   tests/libretro/libretro-gtk.sh [BUILD_DIR]
# BUILD_DIR (default build/) holds the core, its art pack and tools/replay/quillfin-replay.
# Runs in a scratch folder of its own, removed at the end; needs no display and no sound
# server (libretro-gtk's runner complains of the missing sound server and plays on).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
core=$build/libretro/quillfin_libretro.so
pack=$build/src/libretro/quillfin-art.pack
replay=$build/tools/replay/quillfin-replay
for f in "$core" "$pack" "$replay"; do
  [ -e "$f" ] || { echo "libretro-gtk.sh: no $f (build quillfin_libretro and quillfin-replay)" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-libretro-gtk.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
HOME=$scratch XDG_RUNTIME_DIR=$scratch timeout 300 /usr/bin/python3 tests/libretro/libretro_gtk_test.py \
  "$core" "$replay" "$pack" "$scratch" 2>"$scratch/stderr" || {
  grep -v 'pa_simple_new\|^$' "$scratch/stderr" >&2 || true
  exit 1
}

#!/usr/bin/env bash
# Every figure of the libretro core, each beside its baseline in the same run:
#   bench/libretro/figures.sh [BUILD_DIR [WIN_BUILD_DIR]]
# the cost of one retro_run (median, p99) beside the fixed-frame floor core, the input latency
# in frames, the core's size (and the DLL's, when WIN_BUILD_DIR holds one), and RetroArch's
# start-up to the first frame beside the floor core. Needs the targets quillfin_libretro,
# quillfin_fixed_libretro and libretro_run_bench built in BUILD_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
win=${2:-build-libretro-win}
core=$build/libretro/quillfin_libretro.so
floor=$build/libretro/quillfin_fixed_libretro.so
for f in "$core" "$floor" "$build/bench/libretro/libretro_run_bench"; do
  [ -e "$f" ] || { echo "figures.sh: no $f (build quillfin_libretro quillfin_fixed_libretro libretro_run_bench)" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-libretro-figures.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

QUILLFIN_TIME_OF_DAY=10:00 "$build/bench/libretro/libretro_run_bench" "$core" "$floor"
echo "sizes in bytes:"
for f in "$core" "$floor" "$win/libretro/quillfin_libretro.dll"; do
  [ -e "$f" ] && printf '  %-28s %10d\n' "$(basename "$f")" "$(stat -c %s "$f")"
done
stripped=$scratch/stripped.so
strip -o "$stripped" "$core"
printf '  %-28s %10d   (of which the art pack %d)\n' "quillfin_libretro.so stripped" "$(stat -c %s "$stripped")" \
  "$(stat -c %s "$build/src/libretro/quillfin-art.pack")"
/usr/bin/python3 bench/libretro/startup.py "$core" "$floor" "$build/libretro" "$scratch"

#!/usr/bin/env bash
# The Windows core: quillfin_libretro.dll cross-built with mingw-w64 beside our test host
# (quillfin-retro-host.exe), the host run under wine, and its frames (picture and sound
# hashes, frame by frame, at zoom 1 and 3) compared with the native core's in the native host:
#   tests/libretro/windows-dll.sh [BUILD_DIR [WIN_BUILD_DIR]]
# BUILD_DIR (default build/) is a native build with the core (whose art pack the cross build
# embeds too) and its host; WIN_BUILD_DIR (default build-libretro-win/) is made here.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# shellcheck source=tools/build-common.sh
source tools/build-common.sh
build=$(realpath "${1:-build}")
win=$(realpath -m "${2:-$root/build-libretro-win}")
jobs=${JOBS:-$(nproc)}
pack=$build/src/libretro/quillfin-art.pack
for f in "$pack" "$build/libretro/quillfin_libretro.so" "$build/libretro/quillfin-retro-host"; do
  [ -e "$f" ] || { echo "windows-dll.sh: no $f (build quillfin_libretro and quillfin-retro-host)" >&2; exit 1; }
done
wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine || true)
[ -n "$wine" ] || { echo "windows-dll.sh: no wine (apt-get install wine64)" >&2; exit 1; }

if [ ! -f "$win/CMakeCache.txt" ]; then
  new_tree_generator "$win"
  cmake -S . -B "$win" "${GENERATOR[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DQUILLFIN_FRONTEND=OFF -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF \
        -DQUILLFIN_WIN32=OFF -DQUILLFIN_LIBRETRO=ON -DQUILLFIN_LIBRETRO_ART_PACK="$pack" \
        -DQUILLFIN_WERROR="${QUILLFIN_WERROR:-OFF}" >/dev/null
fi
cmake --build "$win" -j"$jobs" --target quillfin_libretro quillfin-retro-host

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-libretro-win.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export QUILLFIN_TIME_OF_DAY=10:00
for zoom in 1 3; do
  "$build/libretro/quillfin-retro-host" "$build/libretro/quillfin_libretro.so" 1800 "$zoom" >"$scratch/native-$zoom.txt"
  status=0
  WINEPREFIX="$win/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= timeout 300 \
    "$wine" "$win/libretro/quillfin-retro-host.exe" "$win/libretro/quillfin_libretro.dll" 1800 "$zoom" \
    >"$scratch/windows-raw-$zoom.txt" || status=$?
  tr -d '\r' <"$scratch/windows-raw-$zoom.txt" >"$scratch/windows-$zoom.txt"
  if [ "$status" -ne 0 ]; then
    echo "FAIL zoom $zoom: the host under wine ended with status $status:" >&2
    tail -n 3 "$scratch/windows-$zoom.txt" >&2
    exit 1
  fi
  if ! cmp -s "$scratch/native-$zoom.txt" "$scratch/windows-$zoom.txt"; then
    echo "FAIL zoom $zoom: the Windows core's frames differ from the native core's:" >&2
    diff "$scratch/native-$zoom.txt" "$scratch/windows-$zoom.txt" | head -20 >&2
    exit 1
  fi
  grep -q '^rerun .* the same$' "$scratch/windows-$zoom.txt" || { echo "FAIL zoom $zoom: a rerun differed" >&2; exit 1; }
  grep -q '^reset: the first frame again$' "$scratch/windows-$zoom.txt" || { echo "FAIL zoom $zoom: reset" >&2; exit 1; }
  echo "ok   zoom $zoom: the DLL's 1800 frames under wine equal the native core's ($(head -n1 "$scratch/windows-$zoom.txt"))"
done
ls -l "$win/libretro/quillfin_libretro.dll"

#!/usr/bin/env bash
# A picture of the core as a RetroArch user sees it: RetroArch's gl video driver (mesa's
# software GL) on an X server of its own, the core at zoom 3, RetroArch's own screenshot of
# what it shows (the GPU's picture, after its scaling):
#   tests/libretro/gl-screenshot.sh OUT.png [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:?usage: gl-screenshot.sh OUT.png [BUILD_DIR]}")
build=$(realpath "${2:-build}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-libretro-gl.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
QUILLFIN_E2E_SCREEN=1920x1080x24 timeout 120 tests/e2e/desktop.sh bare /usr/bin/python3 tests/libretro/gl_screenshot.py \
  "$build" "$scratch" "$out"

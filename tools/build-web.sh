#!/usr/bin/env bash
# Builds the web page into build-web/ (or $QUILLFIN_WEB_OUT): a static folder with the page,
# the core compiled to WebAssembly, our pictures and our sounds. Serve it with any static
# server, e.g.  python3 -m http.server -d build-web 8000
#   tools/build-web.sh           the page
#   tools/build-web.sh --tests   the page and the core's tests for node (build/web/core_tests.js)
# The device's pictures travel in one sheet per zoom, and a service worker keeps the page for
# offline use (tools/web/package-page.mjs). The pictures and sounds come from the desktop
# build's generators (assetgen, soundgen), built natively in build/ when missing;
# the wasm is built with Debian's emscripten in build/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=tools/build-common.sh
source tools/build-common.sh
out=${QUILLFIN_WEB_OUT:-$root/build-web}
native=$root/build
work=$native/web
jobs=${JOBS:-$(nproc)}
tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON

# Debian's emscripten runs its JavaScript tools (acorn) with node; a node that is not Debian's
# own does not look in Debian's module folder by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian ships emscripten's system libraries prebuilt in a frozen cache: nothing is built or
# downloaded into it, so the build works offline and as any user.

if [ ! -f "$native/CMakeCache.txt" ]; then
  new_tree_generator "$native"
  cmake -S . -B "$native" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" --target assetgen soundgen pagetexts -j"$jobs"

new_tree_generator "$work"
emcmake cmake -S src/web -B "$work" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DQUILLFIN_WEB_TESTS="$tests" -DQUILLFIN_WERROR="${QUILLFIN_WERROR:-OFF}" >/dev/null
targets=(quillfin-core)
[ "$tests" = ON ] && targets+=(core_tests)
cmake --build "$work" --target "${targets[@]}" -j"$jobs"

rm -rf "$out"
mkdir -p "$out/pictures" "$out/SOUND"
QT_QPA_PLATFORM=offscreen "$native/tools/assetgen/assetgen" assets "$work/art" >/dev/null
"$native/tools/soundgen/soundgen" "$out/SOUND" >/dev/null
# The single pictures at 1x (the windows' pictures and the icons among them); the larger
# sizes reach the page only inside the sheets.
find "$work/art/images" -maxdepth 1 -name '*.png' ! -name '*@*' -exec cp -t "$out/pictures/" {} +
# The windows' two photographs also at the larger zooms, for screens of more than one pixel
# per CSS pixel (the page's srcset).
find "$work/art/images" -maxdepth 1 \( -name 'Im_Piccina@*.png' -o -name 'Im_Foto@*.png' \) -exec cp -t "$out/pictures/" {} +
# The page's words are the program's own, written in at build time.
for page in src/web/page/*.html; do
  "$native/tools/pagetexts" "$page" "$out/$(basename "$page")"
done
cp src/web/page/*.css src/web/page/*.js src/web/page/*.webmanifest "$out/"
version=$(project_version)
for doc in readme.txt whatsnew.txt; do
  sed "s/@PROJECT_VERSION@/$version/g" "docs/$doc" >"$out/$doc"
done
cp "$work/quillfin-core.js" "$work/quillfin-core.wasm" "$out/"
node tools/web/package-page.mjs "$work/art/images" "$out"
echo "The page is in $out"

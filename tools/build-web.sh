#!/usr/bin/env bash
# Builds the web page into build-web/ (or $QUILLFIN_WEB_OUT): a static folder with the page,
# the core compiled to WebAssembly, our pictures and our sounds. Serve it with any static
# server, e.g.  python3 -m http.server -d build-web 8000
#   tools/build-web.sh           the page
#   tools/build-web.sh --tests   the page and the tests for node (build/web/core_tests.js,
#                                build/web/store_tests.js)
# The wasm is the main project built with Debian's emscripten (cmake --preset web, in
# build/web/). The pictures (one sheet per zoom, and catalogue.json describing the device) and
# the sounds come from the desktop build's generators (assetgen, soundgen), built natively in
# build/ when missing; Debian's esbuild joins the page's modules into main.js, and a service
# worker keeps the page for offline use (tools/web/package-page.mjs).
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

if [ ! -f "$native/CMakeCache.txt" ]; then
  new_tree_generator "$native"
  cmake -S . -B "$native" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$native" --target assetgen soundgen pagetexts -j"$jobs"

# A folder made for another source tree or generator (the page was once a project of its own)
# is set up afresh: the preset's is the main project, with Ninja.
if [ -f "$work/CMakeCache.txt" ] && ! { grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$work/CMakeCache.txt" &&
  grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$work/CMakeCache.txt"; }; then
  rm -rf "$work/CMakeCache.txt" "$work/CMakeFiles"
fi
cmake --preset web -DQUILLFIN_TESTS="$tests" -DQUILLFIN_WERROR="${QUILLFIN_WERROR:-OFF}" >/dev/null
if [ "$tests" = ON ]; then
  cmake --build --preset web -j"$jobs"
else
  cmake --build --preset web-page -j"$jobs"
fi

rm -rf "$out"
mkdir -p "$out/pictures" "$out/SOUND"
QT_QPA_PLATFORM=offscreen "$native/tools/assetgen/assetgen" assets "$work/art" --page "$out" >/dev/null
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
cp src/web/page/*.css src/web/page/sw.js src/web/page/*.webmanifest "$out/"
# The page's modules in one script: one request and one evaluation instead of one per file,
# so that the WebAssembly, the sheets and the sounds are not queued behind them.
esbuild src/web/page/main.js --bundle --format=esm --log-level=warning --outfile="$out/main.js"
version=$(project_version)
for doc in readme.txt whatsnew.txt; do
  sed "s/@PROJECT_VERSION@/$version/g" "docs/$doc" >"$out/$doc"
done
cp "$work/quillfin-core.js" "$work/quillfin-core.wasm" "$out/"
node tools/web/package-page.mjs "$out"
echo "The page is in $out"

#!/usr/bin/env bash
# Cross-builds the native Windows program with Debian's mingw-w64 into build-win/ (or
# $QUILLFIN_WIN_BUILD): build-win/run/quillfin.exe beside SOUND\ and the documents.
#   tools/build-win.sh            the program
#   tools/build-win.sh --tests    the program, every Windows test program and the program's
#                                 measuring build (bench/win/quillfin-figures.exe)
#   tools/build-win.sh --package  the program, then build-win/dist/: a zip (quillfin.exe,
#                                 SOUND\, readme.txt, whatsnew.txt) and a per-user MSI (wixl);
#                                 with --tests also build-win/upgrade-test/: the same files
#                                 packaged as an older version, which the MSI must replace
# The pictures and sounds come from the desktop build's generators (assetgen, soundgen), built
# natively in build/ when missing, as for the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=tools/build-common.sh
source tools/build-common.sh
native=$root/build
out=${QUILLFIN_WIN_BUILD:-$root/build-win}
jobs=${JOBS:-$(nproc)}
tests=OFF
package=OFF
for arg in "$@"; do
  case $arg in
    --tests) tests=ON ;;
    --package) package=ON ;;
    *) echo "usage: $0 [--tests] [--package]" >&2; exit 2 ;;
  esac
done

launcher=()
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

if [ ! -f "$native/CMakeCache.txt" ]; then
  new_tree_generator "$native"
  cmake -S . -B "$native" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$native" --target assetgen soundgen -j"$jobs"

art=$out/art
mkdir -p "$art"
QT_QPA_PLATFORM=offscreen "$native/tools/assetgen/assetgen" assets "$art" >/dev/null

new_tree_generator "$out"
cmake -S . -B "$out" "${GENERATOR[@]}" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=Release -DQUILLFIN_FRONTEND=OFF -DQUILLFIN_BENCH="$tests" -DQUILLFIN_WIN32=ON \
      -DQUILLFIN_TESTS="$tests" -DQUILLFIN_GTEST_SOURCE=/usr/src/googletest \
      -DQUILLFIN_ART_DIR="$art/images" -DQUILLFIN_WERROR="${QUILLFIN_WERROR:-OFF}" "${launcher[@]}" >/dev/null
if [ "$tests" = ON ]; then
  cmake --build "$out" -j"$jobs"
else
  cmake --build "$out" -j"$jobs" --target quillfin
fi

mkdir -p "$out/run/SOUND"
"$native/tools/soundgen/soundgen" "$out/run/SOUND" >/dev/null
# Windows line ends in the documents, for every editor the shell may open them with, and the
# project's version written in.
version=$(project_version)
# The one version of the Windows files: three numbers, as an MSI has it (1.01 is 1.01.0); the
# program file's version resource says the same (src/win/CMakeLists.txt).
win_version() { echo "$1.0"; }
for doc in readme.txt whatsnew.txt; do
  sed -e "s/@PROJECT_VERSION@/$version/g" -e 's/\r*$/\r/' "docs/$doc" >"$out/run/$doc"
done
echo "The program is $out/run/quillfin.exe"

if [ "$package" = ON ]; then
  dist=$out/dist
  rm -rf "$dist"
  mkdir -p "$dist/Quillfin/SOUND"
  cp "$out/run/quillfin.exe" "$out/run/readme.txt" "$out/run/whatsnew.txt" "$dist/Quillfin/"
  cp "$out/run/SOUND/"*.WAV "$dist/Quillfin/SOUND/"
  (cd "$dist" && zip -qr -X "quillfin-$version-win64.zip" Quillfin)
  cp "$out/src/win/quillfin.ico" "$dist/"
  # make_msi VERSION FILE: the package of dist/Quillfin as that version (three numbers), with
  # the files' size (KiB) for the uninstall entry. wixl takes the files' paths relative to
  # where it runs.
  make_msi() {
    (cd "$dist" && wixl -D Version="$1" -D SourceDir=Quillfin -D IconFile=quillfin.ico \
                        -D SizeKb="$(du -sk Quillfin | cut -f1)" -o "$2" "$root/packaging/win/quillfin.wxs" 2>wixl.log) ||
      { cat "$dist/wixl.log" >&2; exit 1; }
  }
  make_msi "$(win_version "$version")" "quillfin-$version-win64.msi"
  if [ "$tests" = ON ]; then
    mkdir -p "$out/upgrade-test"
    make_msi 1.0.0 "$out/upgrade-test/quillfin-1.0.0-win64.msi"
  fi
  rm -rf "$dist/Quillfin" "$dist/quillfin.ico" "$dist/wixl.log"
  ls -l "$dist"
fi

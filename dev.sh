#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run              install what the program needs, build it, start it
#   ./dev.sh test             install what the tests need too, build, run the whole test suite
#   ./dev.sh packages run|test   list the Debian packages either command installs
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the program needs, and no more: `run` installs only these. (On a
# Wayland desktop Qt falls back to XWayland without qt6-wayland, which the tests install.)
RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev libfontconfig-dev libpng-dev
  libsdl2-dev
  fonts-liberation fonts-dejavu-core
)
# What the test suite adds: `test` installs these as well.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick libxdamage-dev libxfixes-dev libxtst-dev time procps valgrind
  openbox weston qt6-wayland xwayland
  mingw-w64 g++-mingw-w64-x86-64-posix googletest wine64 wixl zip
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  emscripten nodejs chromium
  appstream desktop-file-utils
  dpkg-dev lintian
  clang-format-14
)
# npm comes with some builds of node and is a package of its own in Debian's.
command -v npm >/dev/null || TEST_PACKAGES+=(npm)

# Names an installed package provides (virtual names such as libgl-dev's alternatives), one a line.
provided_names() {
  dpkg-query -W -f='${db:Status-Status}\t${Provides}\n' 2>/dev/null |
    awk -F'\t' '$1 == "installed" { n = split($2, a, /, */)
                                    for (i = 1; i <= n; i++) { sub(/ .*/, "", a[i]); sub(/:.*/, "", a[i]); print a[i] } }'
}

# install_missing PACKAGE...: installs those of them that are not installed yet.
install_missing() {
  if ! command -v dpkg-query >/dev/null; then
    echo "dev.sh: not a Debian system; make sure these (or their equivalents) are installed: $*" >&2
    return 0
  fi
  local missing=() provided
  provided="$(provided_names)"
  for p in "$@"; do
    [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = installed ] && continue
    grep -Fxq -- "$p" <<<"$provided" && continue
    missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "dev.sh: these packages are missing: ${missing[*]}" >&2
      echo "Install them as root, then run this again:  apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

werror() { if [ -n "${CI:-}" ]; then echo ON; else echo OFF; fi; }

# configure [CMAKE_OPTION...]: the plain build in build/.
configure() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFIN_WERROR="$(werror)" "$@"
}

build() {
  configure -DQUILLFIN_TESTS=ON -DQUILLFIN_BENCH=ON
  cmake --build build -j"$(nproc)"
}

# Every tracked C++ source as .clang-format lays it out; a difference fails the run.
format_check() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
}

# The web page: the core's tests built with emscripten and run under node, then the page end
# to end in the system's headless Chromium, served from 127.0.0.1 by the tests themselves.
web_tests() {
  JOBS="$(nproc)" QUILLFIN_WERROR="$(werror)" tools/build-web.sh --tests
  node build/web/core_tests.js
  # The desktop program's own pictures of its device window at zoom 1 and 2 (the native
  # build's), which the page must equal pixel for pixel.
  QUILLFIN_E2E_SCREEN=1600x1000x24 tests/e2e/desktop.sh bare tools/web/desktop-shots.sh build/run build/desktop-shots
  (cd tests/web && npm ci --no-audit --no-fund && npm test)
}

# The programs whose memory is our own (the core and the golden runs, the face, the store, the
# sound mixing, wave loading and SDL output) under AddressSanitizer and UndefinedBehaviorSanitizer.
# The Qt window and dialog tests exercise mostly Qt's own objects: they, and the end-to-end runs,
# are left to the plain build.
sanitized_tests() {
  local programs=(core_tests face_tests store_tests services_tests quillfin-replay)
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_SANITIZE=ON -DQUILLFIN_BENCH=OFF \
        -DQUILLFIN_WERROR="$(werror)"
  cmake --build build-asan -j"$(nproc)" --target "${programs[@]}"
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -L "^($(IFS='|'; echo "${programs[*]}"))\$"
}

# The mixer and the SDL sound output, whose callback runs on SDL's audio thread, under
# ThreadSanitizer: only their test program is built.
thread_tests() {
  cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_TSAN=ON -DQUILLFIN_BENCH=OFF \
        -DQUILLFIN_WERROR="$(werror)"
  cmake --build build-tsan -j"$(nproc)" --target services_tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -R '^(Mixer|SdlAudio)'
}

# The Debian package, as a user meets it: built from build/ (cpack), checked by lintian,
# installed with apt-get, started from its menu entry under an X server of its own, purged.
package_tests() {
  rm -f build/quillfin_*.deb
  (cd build && cpack -G DEB)
  lintian --fail-on error,warning build/quillfin_*.deb
  if [ "$(id -u)" -eq 0 ]; then
    tests/e2e/desktop.sh bare tests/packaging/check-deb.sh build/quillfin_*.deb
  else
    echo "dev.sh: not root, so the package is not installed and started here (CI does it)" >&2
  fi
}

# The Windows stage: the core, the best-score store, the native Windows program and their tests
# cross-built with mingw-w64 (-Werror in CI), packed as a zip and an MSI; then, in one wine
# session on an Xvfb of its own (a prefix in build-win/), the test programs, the program end to
# end with real input, and the installer. Screenshots land in build-win/e2e-shots/.
windows_tests() {
  JOBS="$(nproc)" QUILLFIN_WERROR=ON tools/build-win.sh --tests --package
  # The screenshot reader is a desktop-side test tool of the plain build.
  cmake --build build -j"$(nproc)" --target win-screen-check
  tests/win/e2e.sh --ctest build-win build
}

# The fuzz targets, built with clang and libFuzzer, each run for a fixed time.
fuzz_tests() {
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUILLFIN_FUZZ=ON -DQUILLFIN_FRONTEND=OFF -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF \
        -DQUILLFIN_WERROR="$(werror)"
  cmake --build build-fuzz -j"$(nproc)" --target fuzzers
  ctest --test-dir build-fuzz --output-on-failure -L fuzz
}

case "${1:-}" in
  run)
    install_missing "${RUN_PACKAGES[@]}"
    # Only the program and what its folder holds (sounds, documents): no tests, no benchmarks.
    configure -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF
    cmake --build build -j"$(nproc)" --target quillfin
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "dev.sh: built build/run/quillfin, but there is no display to show it on." >&2
      echo "Run this from a graphical session (X11 or Wayland)." >&2
      exit 1
    fi
    cd build/run
    exec ./quillfin
    ;;
  test)
    # Each stage's wall time, printed at the end, so that the suite's time can be spent where
    # faults are.
    timings=()
    stage() {
      local start=$SECONDS
      "$@"
      timings+=("$(printf '%5d s  %s' $((SECONDS - start)) "$*")")
    }
    stage install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    stage format_check
    stage build
    # The end-to-end runs keep to themselves (RUN_SERIAL); the other tests share the cores.
    stage ctest --test-dir build --output-on-failure -j"$(nproc)"
    stage package_tests
    stage web_tests
    stage sanitized_tests
    stage thread_tests
    stage windows_tests
    stage fuzz_tests
    echo "== time per stage"
    for t in "${timings[@]}"; do echo "${t:0:100}"; done
    echo "$(printf '%5d s' "$SECONDS")  in all"
    ;;
  packages)
    # The package names either command installs, one a line (tools/package-footprint.sh reads them).
    case "${2:-}" in
      run) printf '%s\n' "${RUN_PACKAGES[@]}" ;;
      test) printf '%s\n' "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" npm | sort -u ;;
      *) echo "usage: $0 packages run|test" >&2; exit 2 ;;
    esac
    ;;
  *)
    echo "usage: $0 run|test|packages run|test" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run    install what is missing, build, start the program
#   ./dev.sh test   install what is missing, build, run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6-dev libgl-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick
  emscripten nodejs chromium
)
# npm comes with some builds of node and is a package of its own in Debian's.
command -v npm >/dev/null || PACKAGES+=(npm)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

werror() { if [ -n "${CI:-}" ]; then echo ON; else echo OFF; fi; }

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFIN_WERROR="$(werror)"
  cmake --build build -j"$(nproc)"
}

# The web page: the core's tests built with emscripten and run under node, then the page end
# to end in the system's headless Chromium, served from 127.0.0.1 by the tests themselves.
web_tests() {
  JOBS="$(nproc)" QUILLFIN_WERROR="$(werror)" tools/build-web.sh --tests
  node build/web/core_tests.js
  (cd tests/web && npm ci --no-audit --no-fund && npm test)
}

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer; the end-to-end
# runs of the real program are left to the plain build.
sanitized_tests() {
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_SANITIZE=ON -DQUILLFIN_BENCH=OFF \
        -DQUILLFIN_WERROR="$(werror)"
  cmake --build build-asan -j"$(nproc)"
  ctest --test-dir build-asan --output-on-failure -LE e2e
}

case "${1:-}" in
  run)
    install_missing
    build
    cd build/run
    exec ./quillfin
    ;;
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure
    web_tests
    sanitized_tests
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

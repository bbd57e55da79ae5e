#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run                 install what the program needs, build it (build-run/), start it
#   ./dev.sh test                install what the tests need too, build, run every stage (CI)
#   ./dev.sh test STAGE...       only those stages, each building what it needs:
#                                format core desktop package libretro windows retrowin web asan
#                                tsan fuzz
#   ./dev.sh stages              list the stages, one a line
#   ./dev.sh packages run|test   list the Debian packages either command installs
# JOBS=N sets how many jobs a build or a test run starts at once (the processors here unless set).
set -euo pipefail
# Sourced (tools/perf/stage-times.sh does), it only defines what follows; run, it acts.
cd "$(dirname "${BASH_SOURCE[0]}")"
# shellcheck source=tools/build-common.sh
source tools/build-common.sh
# shellcheck source=tools/stages.sh
source tools/stages.sh
JOBS=${JOBS:-$(nproc)}
export JOBS

# What building and running the program needs, and no more: `run` installs only these. (On a
# Wayland desktop Qt falls back to XWayland without qt6-wayland, which the tests install.)
RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev libxcb1-dev libfontconfig-dev libpng-dev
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
  emscripten nodejs chromium esbuild
  appstream desktop-file-utils
  dpkg-dev lintian
  clang-format-14 shellcheck
  ninja-build
  pulseaudio pulseaudio-utils python3-pyatspi e2fsprogs python3-fusepy fuse3
  retroarch retroarch-dev gir1.2-retro-1 python3-gi libgl1-mesa-dri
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
  # Another apt (an unattended upgrade, another engineer's run) may hold the lock: wait for it.
  local apt=(apt-get -o DPkg::Lock::Timeout=900)
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

werror() { if [ -n "${CI:-}" ]; then echo ON; else echo OFF; fi; }

# configure_tree DIR [CMAKE_OPTION...]: configures a build folder (a new one for Ninja where it
# is installed).
configure_tree() {
  local dir=$1 GENERATOR
  shift
  new_tree_generator "$dir"
  cmake -S . -B "$dir" "${GENERATOR[@]}" -DQUILLFIN_WERROR="$(werror)" "$@"
}

# configure [CMAKE_OPTION...]: the plain build in build/.
configure() {
  configure_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# build [TARGET...]: the plain build with its tests and benchmarks, all of it unless targets are
# named. The tests and benchmarks with line tables only: the program keeps its full debug
# information.
build() {
  configure -DQUILLFIN_TESTS=ON -DQUILLFIN_BENCH=ON -DQUILLFIN_TEST_DEBUG_INFO=lines
  cmake --build build -j"$JOBS" ${1:+--target "$@"}
}

# Every tracked shell script, the launcher's template included (its @NAMES@ are plain words to
# the shell).
shell_scripts() {
  git ls-files -z '*.sh' '*.sh.in' .ci/run
}

# run_ctest DIR [CTEST_OPTION...]: a tree's tests, JOBS at once; a test without a time limit
# of its own gets TEST_TIMEOUT seconds (600 unless set), so that none can hang the command.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j"$JOBS" --timeout "${TEST_TIMEOUT:-600}" "$@"
}

# ---- The stages. A stage NAME is a function NAME_tests, with a function NAME_build where it
# needs a tree of its own: the whole test command builds those in the background while the
# stages in front run, a chosen stage builds it first. Adding a stage is one such function (or
# two) and its name in STAGES, in the order the whole command runs them.
STAGES=(format core desktop package libretro windows retrowin web asan tsan fuzz)

# Every tracked C++ source as .clang-format lays it out, every shell script as shellcheck has it
# (its settings: .shellcheckrc), and the page's JavaScript as eslint and prettier have it (their
# settings: tests/web/); a difference or a finding fails the run.
format_tests() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
  shell_scripts | xargs -0 shellcheck -x
  # The page's scripts, style and manifest and the web tests by eslint and prettier (npm's, as
  # test tooling only).
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  tests/web/lint.sh
}

# The platform-free layers' tests: the core (with its golden runs), the face, the store and the
# policies.
core_programs=(core_tests face_tests store_tests policy_tests quillfin-replay)
core_labels="^($(IFS='|'; echo "${core_programs[*]}"))\$"
core_tests() {
  build "${core_programs[@]}"
  run_ctest build -L "$core_labels"
}

# Everything else of the plain build: the Qt program's own tests (windows, dialogs, sound,
# packaging files) and the program end to end on the four desktops (which keep to themselves:
# RUN_SERIAL), while the other tests share the processors.
desktop_tests() {
  build
  run_ctest build -LE "$core_labels"
}

# The Debian package, as a user meets it: built from build/ (cpack), checked by lintian,
# installed with apt-get, started from its menu entry under an X server of its own, purged.
package_tests() {
  build
  rm -f build/quillfin_*.deb
  (cd build && cpack -G DEB)
  lintian --fail-on error,warning build/quillfin_*.deb
  if [ "$(id -u)" -eq 0 ]; then
    # The package is installed for the whole machine: two test runs on one machine take turns
    # (at most 10 minutes of waiting), so that neither purges what the other is checking.
    flock --timeout 600 /run/lock/quillfin-package-test \
      tests/e2e/desktop.sh bare tests/packaging/check-deb.sh build/quillfin_*.deb
  else
    echo "dev.sh: not root, so the package is not installed and started here (CI does it)" >&2
  fi
}

# The Windows stage: the core, the best-score store, the native Windows program and their tests
# cross-built with mingw-w64 (-Werror in CI), packed as a zip and an MSI; then, in one wine
# session on an Xvfb of its own (a prefix in build-win/), the test programs, the program end to
# end with real input, and the installer. Screenshots land in build-win/e2e-shots/.
windows_build() {
  QUILLFIN_WERROR=ON tools/build-win.sh --tests --package
}
windows_tests() {
  # The screenshot reader is a desktop-side test tool of the plain build.
  build win-screen-check
  tests/win/e2e.sh --ctest build-win build
}

# The libretro core end to end: in Debian's RetroArch (null drivers, loopback ports of the run's
# own) and, frame by frame, in libretro-gtk against the replay runner's LCD.
libretro_tests() {
  build quillfin quillfin_libretro quillfin-retro-host quillfin-replay
  tests/libretro/retroarch.sh build
  tests/libretro/libretro-gtk.sh build
}

# The libretro core's Windows DLL, cross-built beside a host of ours (build-libretro-win/) and
# run under wine; its frames must equal the native core's.
retrowin_tests() {
  build quillfin_libretro quillfin-retro-host
  QUILLFIN_WERROR=ON tests/libretro/windows-dll.sh build build-libretro-win
}

# The web page and the core's tests for node, built with emscripten (build-web/, build/web/).
web_build() {
  QUILLFIN_WERROR="$(werror)" tools/build-web.sh --tests
}
# The core's tests under node, then the page end to end in the system's headless Chromium,
# served from 127.0.0.1 by the tests themselves.
web_tests() {
  node build/web/core_tests.js
  node build/web/store_tests.js
  # The desktop program's own pictures of its device window at zoom 1 and 2 (the native
  # build's), which the page must equal pixel for pixel.
  build quillfin
  QUILLFIN_E2E_SCREEN=1600x1000x24 tests/e2e/desktop.sh bare tools/web/desktop-shots.sh build/run build/desktop-shots
  (cd tests/web && npm ci --no-audit --no-fund && npm test)
}

# The programs whose memory is our own (the core and the golden runs, the face, the store, the
# sound mixing, wave loading and SDL output) under AddressSanitizer and UndefinedBehaviorSanitizer.
# The Qt window and dialog tests exercise mostly Qt's own objects: they, and the end-to-end runs,
# are left to the plain build.
sanitized_programs=(core_tests face_tests store_tests policy_tests services_tests quillfin-replay)
asan_build() {
  configure_tree build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_SANITIZE=ON -DQUILLFIN_BENCH=OFF
  cmake --build build-asan -j"$JOBS" --target "${sanitized_programs[@]}"
}
asan_tests() {
  run_ctest build-asan -L "^($(IFS='|'; echo "${sanitized_programs[*]}"))\$"
}

# The mixer and the SDL sound output, whose callback runs on SDL's audio thread, under
# ThreadSanitizer: only their test program is built.
tsan_build() {
  configure_tree build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_TSAN=ON -DQUILLFIN_BENCH=OFF
  cmake --build build-tsan -j"$JOBS" --target policy_tests services_tests
}
tsan_tests() {
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    run_ctest build-tsan -R '^(Mixer|SdlAudio)'
}

# The fuzz targets, built with clang and libFuzzer.
# FUZZ_SECONDS=N runs each target N seconds (25 unless set): FUZZ_SECONDS=600 ./dev.sh test fuzz
# is the long run.
fuzz_build() {
  configure_tree build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DQUILLFIN_FUZZ=ON -DQUILLFIN_FRONTEND=OFF -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF \
       -DQUILLFIN_FUZZ_SECONDS="${FUZZ_SECONDS:-25}"
  cmake --build build-fuzz -j"$JOBS" --target fuzzers
}
# Each runs for a fixed time, so they run side by side, one a core.
fuzz_tests() {
  run_ctest build-fuzz -L fuzz
}

test_packages() { install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; }

defined() { declare -F "$1" >/dev/null; }

# run_stages [STAGE...]: the whole test command (no stage named), or the stages named, in the
# order given. Each stage's time lands in the table printed at the end.
run_stages() {
  local name
  for name in "$@"; do
    case " ${STAGES[*]} " in
      *" $name "*) ;;
      *) echo "dev.sh: no stage '$name'; the stages: ${STAGES[*]}" >&2; exit 2 ;;
    esac
  done
  stages_begin build/test-logs
  stage test_packages
  if [ $# -gt 0 ]; then
    for name in "$@"; do
      if defined "${name}_build"; then stage "${name}_build"; fi
      stage "${name}_tests"
    done
    return
  fi
  # The trees that only compile (Windows, web, sanitizers, fuzzers) build in the background at
  # the lowest priority while the stages in front leave a processor idle (end-to-end runs, the
  # package, wine, Chromium); each stage that needs one waits for it.
  stage format_tests
  stage build
  local builds=()
  for name in "${STAGES[@]}"; do
    if defined "${name}_build"; then builds+=("${name}_build"); fi
  done
  background "${builds[@]}"
  for name in "${STAGES[@]}"; do
    [ "$name" != format ] || continue
    if defined "${name}_build"; then stage await "${name}_build"; fi
    stage "${name}_tests"
  done
}

[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

case "${1:-}" in
  run)
    install_missing "${RUN_PACKAGES[@]}"
    # Only the program and what its folder holds (sounds, documents), in a tree of its own, so
    # that it never switches off the tests of build/.
    configure_tree build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF
    cmake --build build-run -j"$JOBS" --target quillfin
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "dev.sh: built build-run/run/quillfin, but there is no display to show it on." >&2
      echo "Run this from a graphical session (X11 or Wayland)." >&2
      exit 1
    fi
    cd build-run/run
    exec ./quillfin
    ;;
  test)
    shift
    run_stages "$@"
    ;;
  stages)
    printf '%s\n' "${STAGES[@]}"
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
    echo "usage: $0 run | test [STAGE...] | stages | packages run|test" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./dev.sh run              install what the program needs, build it, start it
#   ./dev.sh test             install what the tests need too, build, run the whole test suite
#   ./dev.sh packages run|test   list the Debian packages either command installs
set -euo pipefail
cd "$(dirname "$0")"
# shellcheck source=tools/build-common.sh
source tools/build-common.sh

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
  ninja-build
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

build() {
  # The tests and benchmarks with line tables only: the program keeps its full debug information.
  configure -DQUILLFIN_TESTS=ON -DQUILLFIN_BENCH=ON -DQUILLFIN_TEST_DEBUG_INFO=lines
  cmake --build build -j"$(nproc)"
}

# Every tracked C++ source as .clang-format lays it out; a difference fails the run.
format_check() {
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
}

# The web page and the core's tests for node, built with emscripten (build-web/, build/web/).
web_build() {
  JOBS="$(nproc)" QUILLFIN_WERROR="$(werror)" tools/build-web.sh --tests
}

# The core's tests under node, then the page end to end in the system's headless Chromium,
# served from 127.0.0.1 by the tests themselves.
web_tests() {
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
sanitized_programs=(core_tests face_tests store_tests policy_tests services_tests quillfin-replay)
sanitized_build() {
  configure_tree build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_SANITIZE=ON -DQUILLFIN_BENCH=OFF
  cmake --build build-asan -j"$(nproc)" --target "${sanitized_programs[@]}"
}
sanitized_tests() {
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)" \
        -L "^($(IFS='|'; echo "${sanitized_programs[*]}"))\$"
}

# The mixer and the SDL sound output, whose callback runs on SDL's audio thread, under
# ThreadSanitizer: only their test program is built.
thread_build() {
  configure_tree build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUILLFIN_TSAN=ON -DQUILLFIN_BENCH=OFF
  cmake --build build-tsan -j"$(nproc)" --target policy_tests services_tests
}
thread_tests() {
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" -R '^(Mixer|SdlAudio)'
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
windows_build() {
  JOBS="$(nproc)" QUILLFIN_WERROR=ON tools/build-win.sh --tests --package
}
windows_tests() {
  # The screenshot reader is a desktop-side test tool of the plain build (built with it).
  tests/win/e2e.sh --ctest build-win build
}

# The fuzz targets, built with clang and libFuzzer.
fuzz_build() {
  configure_tree build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DQUILLFIN_FUZZ=ON -DQUILLFIN_FRONTEND=OFF -DQUILLFIN_TESTS=OFF -DQUILLFIN_BENCH=OFF
  cmake --build build-fuzz -j"$(nproc)" --target fuzzers
}
# Each runs for a fixed time, so they run side by side, one a core.
fuzz_tests() {
  ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)" -L fuzz
}

# The processor time (user and system, whole seconds) of the processes this shell has waited
# for, in CPU. `times` must run in this shell, not in a subshell of its own.
cpu_now() {
  local file=$logs/times.$BASHPID
  times >"$file"
  CPU=$(awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] }
                       printf "%.0f\n", t }' "$file")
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
    # Each stage's wall time and processor time, printed at the end (whatever the end), so that
    # the suite's time can be spent where faults are. The trees that only compile (Windows, web,
    # sanitizers, fuzzers) build in the background at the lowest priority while the stages in
    # front leave a core idle (end-to-end runs, the package, wine, Chromium); each stage that
    # needs one waits for it.
    logs=build/test-logs
    mkdir -p "$logs"
    timings=()
    load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
    row() {  # row NAME FROM TO CPU
      timings+=("$(printf '%5d s %5d s %5d %5d  %s' $(($3 - $2)) "$4" "$2" "$3" "$1")")
    }
    stage() {
      local start=$SECONDS cpu_start
      cpu_now
      cpu_start=$CPU
      "$@"
      cpu_now
      row "$*" "$start" "$SECONDS" $((CPU - cpu_start))
    }

    # background STEP...: runs those steps one after another in a process group of its own at
    # nice 19, each logged to build/test-logs/STEP.log; STEP.done then holds its status, start,
    # end and processor time. The group is not this shell's child, so its processor time is
    # counted in its own rows, not in the stages in front.
    background() {
      local step
      for step in "$@"; do rm -f "$logs/$step.done"; done
      rm -f "$logs/background.group" "$logs/background.end"
      set -m
      (
        echo "$BASHPID" >"$logs/background.group"
        (
          set +e
          trap - EXIT INT TERM
          renice -n 19 -p "$BASHPID" >/dev/null
          for step in "$@"; do
            from=$SECONDS
            cpu_now
            cpu_start=$CPU
            (set -e; "$step") >"$logs/$step.log" 2>&1
            status=$?
            cpu_now
            echo "$status $from $SECONDS $((CPU - cpu_start))" >"$logs/$step.tmp"
            mv "$logs/$step.tmp" "$logs/$step.done"
          done
          touch "$logs/background.end"
        ) </dev/null &
      )
      set +m
      background_group=$(cat "$logs/background.group")
    }
    # await STEP: waits for a background step; its failure shows its log and fails the command.
    await() {
      local step=$1 status from to cpu
      until [ -f "$logs/$step.done" ]; do
        if ! kill -0 -- "-$background_group" 2>/dev/null; then
          echo "dev.sh: the background builds ended before $step did" >&2
          return 1
        fi
        sleep 1
      done
      read -r status from to cpu <"$logs/$step.done"
      row "& $step" "$from" "$to" "$cpu"
      if [ "$status" -ne 0 ]; then
        cat "$logs/$step.log" >&2
        echo "dev.sh: $step failed with status $status (its log: $logs/$step.log)" >&2
        return 1
      fi
    }
    finish() {
      local status=$?
      if [ -n "${background_group:-}" ] && [ ! -f "$logs/background.end" ]; then
        kill -TERM -- "-$background_group" 2>/dev/null || true
      fi
      echo "== time per stage: wall, processor time (user and system) of its processes, from and to"
      echo "   in seconds since the start; & marks a build that ran in the background, beside the"
      echo "   stages in front in that span"
      for t in "${timings[@]}"; do echo "${t:0:120}"; done
      echo "$(printf '%5d s' "$SECONDS")  in all; load average at the start $load_at_start, at the end" \
           "$(cut -d' ' -f1-3 /proc/loadavg)"
      exit "$status"
    }
    trap finish EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    stage install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    stage format_check
    stage build
    # In the order the stages in front need them.
    background windows_build web_build sanitized_build thread_build fuzz_build
    # The end-to-end runs keep to themselves (RUN_SERIAL); the other tests share the cores.
    stage ctest --test-dir build --output-on-failure -j"$(nproc)"
    stage package_tests
    stage await windows_build
    stage windows_tests
    stage await web_build
    stage web_tests
    stage await sanitized_build
    stage sanitized_tests
    stage await thread_build
    stage thread_tests
    stage await fuzz_build
    stage fuzz_tests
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

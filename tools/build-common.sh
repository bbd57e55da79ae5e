# shellcheck shell=bash
# What dev.sh, tools/build-web.sh and tools/build-win.sh share; sourced, from the source root.

# new_tree_generator DIR: sets GENERATOR to Ninja's options for a new build folder where Ninja
# is installed (it compiles a program's files while the libraries it links are still being
# built; Make waits for them), to none for a folder made before, which keeps its own generator.
# shellcheck disable=SC2034  # GENERATOR is the caller's to read
new_tree_generator() {
  GENERATOR=()
  if [ ! -f "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    GENERATOR=(-G Ninja)
  fi
}

# project_version: the version the project's CMakeLists.txt gives, e.g. 1.01.
project_version() {
  sed -n 's/^project(Quillfin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

#!/usr/bin/env bash
# Compiles the Windows program's sources once with clang (syntax only, for the MinGW target,
# with the posix thread model's libstdc++) under -Wall -Wextra -pedantic -Wmicrosoft, to keep
# them free of GCC extensions for other Windows compilers. Exit status: the files that fail.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
gcc_dir=$(find /usr/lib/gcc/x86_64-w64-mingw32 -maxdepth 1 -name "*-posix" 2>/dev/null | head -1)
if [ -z "$gcc_dir" ] || ! command -v clang++-14 >/dev/null; then
  echo "check-win-clang: needs clang-14 and g++-mingw-w64-x86-64-posix" >&2
  exit 2
fi
includes=(-isystem "$gcc_dir/include/c++" -isystem "$gcc_dir/include/c++/x86_64-w64-mingw32"
          -isystem "$gcc_dir/include/c++/backward" -isystem /usr/x86_64-w64-mingw32/include)
failed=0
for source in src/win/*.cpp bench/win/*.cpp tests/win/WinProbe.cpp src/policy/*.cpp; do
  if ! clang++-14 --target=x86_64-w64-mingw32 -std=c++20 -nostdinc++ "${includes[@]}" -fsyntax-only \
       -Wall -Wextra -pedantic -Wmicrosoft -Werror -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
       -Isrc "$source"; then
    failed=$((failed + 1))
  fi
done
echo "check-win-clang: $failed file(s) with warnings or errors"
exit "$failed"

#!/bin/sh
# Runs a test binary's filter as an unprivileged user when we are root (permission bits do
# not bind root). Exits 77 (skipped) when that cannot be arranged here.
#   run-as-nobody.sh BINARY GTEST_FILTER
binary=$1
filter=$2
if [ "$(id -u)" -ne 0 ]; then
  exec "$binary" --gtest_filter="$filter"
fi
command -v setpriv >/dev/null 2>&1 || exit 77
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
as_nobody test -x "$binary" || exit 77
export HOME=/tmp TMPDIR=/tmp
exec setpriv --reuid=65534 --regid=65534 --clear-groups "$binary" --gtest_filter="$filter"

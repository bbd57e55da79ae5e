#!/usr/bin/env bash
# Runs a command beside a file system that does not answer, made for the tests of the program's
# bounded waits:
#   hung-mount.sh COMMAND...
# A FUSE file system of this run (hung-mount.py, Debian's python3-fusepy) serves a scratch
# folder; reads of any file named Quillfin.ini or FISH.WAV in it never answer, as on a network
# mount whose server has gone. The command gets QUILLFIN_E2E_HUNG_MOUNT (the mount point) and
# QUILLFIN_E2E_HUNG_FOLDER (the folder it serves, to put files in and look at them without the
# hang). The file system is unmounted lazily and the folder removed when the command ends,
# whatever its end. Exits 77 (skipped) where FUSE cannot be mounted here.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-hung.XXXXXX")
server=
cleanup() {
  # Lazily: a program still blocked in a read on the mount must not keep it mounted.
  fusermount -u -z "$work/mnt" 2>/dev/null || true
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$server" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

if [ ! -c /dev/fuse ] || ! command -v fusermount >/dev/null || ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
  echo "hung-mount.sh: no FUSE here (/dev/fuse, fusermount and python3-fusepy are needed)" >&2
  exit 77
fi
mkdir "$work/folder" "$work/mnt"
/usr/bin/python3 "$here/hung-mount.py" "$work/folder" "$work/mnt" Quillfin.ini FISH.WAV >"$work/fuse.log" 2>&1 &
server=$!
# Mounted once the mount point is a file system of its own.
for _ in $(seq 200); do
  mountpoint -q "$work/mnt" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! mountpoint -q "$work/mnt"; then
  cat "$work/fuse.log" >&2
  echo "hung-mount.sh: the FUSE file system could not be mounted" >&2
  exit 77
fi

export QUILLFIN_E2E_HUNG_MOUNT="$work/mnt" QUILLFIN_E2E_HUNG_FOLDER="$work/folder"
set +e
"$@"
status=$?
set -e
[ "$status" -eq 0 ] || cat "$work/fuse.log" >&2
exit "$status"

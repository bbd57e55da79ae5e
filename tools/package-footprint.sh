#!/usr/bin/env bash
# package-footprint.sh ROOT [LIST_FILE...]: what `./dev.sh run` and `./dev.sh test` would install on a fresh
# Debian 12 system: packages, and MB to download and to unpack, as apt-get works them out
# without installing anything. ROOT is a bookworm minbase tree; it is made with debootstrap
# when it does not exist yet (as root, from Debian's mirror; about 300 MB). Each LIST_FILE
# (package names, one a line) is measured the same way, for comparison.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
root=${1:?usage: $0 ROOT [LIST_FILE...]}
shift
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ ! -x "$root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }
  debootstrap --variant=minbase bookworm "$root" "$mirror" >&2
fi
# The suites a Debian 12 machine has by default, so that the figures are today's.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security} bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
chroot "$root" apt-get update -qq >&2
# Up to date, as a Debian 12 machine is kept: what follows counts what the lists add to it.
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -qq >&2

in_root() { chroot "$root" env LC_ALL=C DEBIAN_FRONTEND=noninteractive "$@"; }

printf '%-12s %9s %12s %12s\n' list packages "download MB" "disk MB"
for list in run test "$@"; do
  case $list in
    run | test) mapfile -t names < <("$here/dev.sh" packages "$list") ;;
    *) mapfile -t names < <(grep -v '^[[:space:]]*$' "$list") ;;
  esac
  count=$(in_root apt-get -s install --no-install-recommends "${names[@]}" | grep -c '^Inst ' || true)
  # MB from the archive files apt would fetch, and apt's own estimate of the space.
  mb=$(in_root apt-get install --no-install-recommends --print-uris -qq "${names[@]}" |
            awk '{ s += $3 } END { printf "%.0f", s / 1000000 }')
  # --assume-no prints apt's summary, then answers no (and so ends with status 1).
  disk=$( (in_root apt-get install --no-install-recommends --assume-no "${names[@]}" 2>/dev/null || true) |
           sed -n 's/^After this operation, \([0-9.,]*\) \([kMG]\)B of additional.*/\1 \2/p' |
           awk '{ gsub(",", "", $1); m = ($2 == "G") ? 1000 : ($2 == "k") ? 0.001 : 1; printf "%.0f", $1 * m }')
  printf '%-12s %9d %12s %12s\n' "$list" "$count" "$mb" "${disk:-?}"
done

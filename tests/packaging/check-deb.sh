#!/usr/bin/env bash
# check-deb.sh PACKAGE.deb: the Debian package as a user meets it, as root on this system.
# Installs it with apt-get (which brings what it depends on), starts the installed program the
# way the desktop's menu does, with its entry's Exec command from a folder of no importance,
# finds its window on the X server in DISPLAY (tests/e2e/desktop.sh makes one), then purges the
# package and checks that none of its files is left. A package installed beforehand is purged
# first, so each run starts from the same state.
set -euo pipefail
deb=$(readlink -f "${1:?usage: check-deb.sh PACKAGE.deb}")
[ -f "$deb" ] || { echo "check-deb.sh: no package at $1" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "check-deb.sh: installs packages, so it runs as root" >&2; exit 1; }
: "${DISPLAY:?check-deb.sh: needs an X server in DISPLAY (run it under tests/e2e/desktop.sh bare)}"
name=$(dpkg-deb -f "$deb" Package)
entry=/usr/share/applications/org.example.quillfin.desktop
fail() { echo "FAIL: $*" >&2; exit 1; }
apt() { env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o Dpkg::Use-Pty=0 "$@" >/dev/null; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quillfin-deb.XXXXXX")
program=
installed=
# Whatever happens, the system is left without the package.
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$installed" ] && apt purge "$name"
  rm -rf "$work"
}
trap cleanup EXIT

dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -q . && apt purge "$name"
installed=1
apt install "$deb"
dpkg-query -L "$name" >"$work/files"
while IFS= read -r f; do
  [ -e "$f" ] || fail "$f is listed by the package but not installed"
done <"$work/files"
for f in /usr/bin/quillfin /usr/lib/quillfin/quillfin /usr/lib/quillfin/SOUND/START.WAV "$entry" \
         /usr/share/metainfo/org.example.quillfin.metainfo.xml \
         /usr/share/icons/hicolor/48x48/apps/org.example.quillfin.png /usr/share/man/man6/quillfin.6.gz; do
  grep -Fxq "$f" "$work/files" || fail "the package does not install $f"
done

# The menu's command, run as the desktop runs it: by name from the PATH, in a folder that is
# neither the program's nor the build's, for a user of its own.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n1)
[ -n "$exec_line" ] || fail "$entry has no Exec line"
mkdir -p "$work/elsewhere" "$work/home"
(cd "$work/elsewhere" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" SDL_AUDIODRIVER=dummy \
   QT_QPA_PLATFORM=xcb exec sh -c "exec $exec_line" >"$work/program.log" 2>&1) &
program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program" 2>/dev/null | head -n1) ||
  true
if [ -z "$window" ]; then
  cat "$work/program.log" >&2
  fail "the installed program showed no window within 30 s"
fi
kill -0 "$program" 2>/dev/null || fail "the installed program ended after showing its window"
echo "the installed program runs: window $window ($(xdotool getwindowname "$window"))"
kill "$program"
wait "$program" 2>/dev/null || true
program=

apt purge "$name"
installed=
dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qx installed && fail "$name is still installed"
left=()
while IFS= read -r f; do
  # Folders the package shares with others (/usr/share/icons/...) stay; its own must go.
  if [ -d "$f" ]; then
    case "$f" in */quillfin | */quillfin/*) [ -e "$f" ] && left+=("$f") ;; esac
  elif [ -e "$f" ] || [ -L "$f" ]; then
    left+=("$f")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "purging left: ${left[*]}"
echo "$name: installed, started from its menu entry, purged without a trace"

#!/usr/bin/env bash
# check-install.sh BUILD_DIR SCRATCH "ICON_SIZE...": installs the build into a fresh prefix under
# SCRATCH and checks what the desktop finds there: the entry, the metadata, every icon at its
# size, and a launcher that starts the program from its own folder.
set -euo pipefail
build=$1
prefix=$2/prefix
read -r -a icon_sizes <<<"${3:?usage: check-install.sh BUILD_DIR SCRATCH \"ICON_SIZE...\"}"
rm -rf "$2"
mkdir -p "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.example.quillfin
fail() { echo "FAIL: $*" >&2; exit 1; }

entry="$prefix/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx "Exec=quillfin" "$entry" || fail "desktop entry does not run the launcher"
grep -qx "Icon=$id" "$entry" || fail "desktop entry names another icon"
# The second way in from the menu: without sound, for a machine with no sound device.
grep -qx "Actions=mute;" "$entry" || fail "desktop entry offers no start without sound"
sed -n '/^\[Desktop Action mute\]/,$p' "$entry" | grep -qx "Exec=quillfin --mute" \
  || fail "the start without sound does not run the launcher with --mute"

meta="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$meta" ] || fail "no metainfo at $meta"
appstreamcli validate --no-net "$meta" || fail "metainfo does not validate"

for size in "${icon_sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    got=$(identify -format '%wx%h' "$png")
    [ "$got" = "${size}x${size}" ] || fail "$png is $got"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"

for f in quillfin SOUND/START.WAV SOUND/FISH.WAV SOUND/GOT.WAV readme.txt whatsnew.txt; do
    [ -e "$prefix/lib/quillfin/$f" ] || fail "no $f in the program's folder"
done
[ -x "$prefix/bin/quillfin" ] || fail "no launcher"
# The launcher reaches the program (without a display: --version needs none).
"$prefix/bin/quillfin" --version | grep -q "^Quillfin (Horvik) Simulator " || fail "the launcher does not run the program"
# Every installed file is in the manifest, so it can be removed again.
while IFS= read -r f; do
    grep -Fxq -- "$f" "$build/install_manifest.txt" || fail "$f is not in the install manifest"
done < <(find "$prefix" -type f)
echo "install tree under $prefix: OK"

#!/bin/sh
# Installs the game into a fresh prefix and plays the installed copy: the demo runs headless
# from another working folder with the data found beside the executable, and the desktop
# entry and AppStream metadata validate.
#   installed_game_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" --strip > "$work/install.log"

cd "$work/elsewhere"
unset OFFROAD_ASSETS
paths=$("$prefix/bin/offroad" paths --data-dir "$work/data")
echo "$paths"
echo "$paths" | grep -qx "shipped data: $prefix/share/offroad" || { echo "the installed game does not use its installed data"; exit 1; }
"$prefix/bin/offroad" --version
"$prefix/bin/offroad" --demo --data-dir "$work/data"
[ -s "$work/data/prefs.db" ] || { echo "the demo kept no saved progress"; exit 1; }

for size in 16 32 48 64 128 256; do
  [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.offroadgame.Offroad.png" ] || { echo "icon ${size} missing"; exit 1; }
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/org.offroadgame.Offroad.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.offroadgame.Offroad.metainfo.xml"
fi
echo "installed game: OK"

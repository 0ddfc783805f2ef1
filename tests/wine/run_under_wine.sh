#!/usr/bin/env bash
# Runs a cross-built check under Wine with ALSA's null device as the sound
# card, in a folder whose data/music.ogg is a named pipe nobody writes to.
# Skips (77) when the cross build or Wine is missing.
set -euo pipefail
exe=$1
prefix=$2
[ -f "$exe" ] || { echo "not built: $exe"; exit 77; }
command -v wine >/dev/null || { echo "wine is not installed"; exit 77; }

home=$(mktemp -d)
# Tests that share the prefix take turns (a CTest lock); a server still ending
# from the one before would keep its desktop on that test's display.
export WINEPREFIX="$prefix"
timeout 60 wineserver -w || true
trap 'timeout 60 wineserver -w; rm -rf "$home"' EXIT
printf 'pcm.!default {\n  type null\n}\nctl.!default {\n  type hw\n  card 0\n}\n' > "$home/.asoundrc"
mkdir "$home/data"
mkfifo "$home/data/music.ogg"
cd "$home"
HOME="$home" WINEDEBUG=-all WINEDLLOVERRIDES="winepulse.drv=d" \
  wine "$exe" 2> >(grep -v '^ALSA lib' >&2)

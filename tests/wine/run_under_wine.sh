#!/usr/bin/env bash
# Runs a cross-built check under Wine with ALSA's null device as the sound
# card. Skips (77) when the cross build or Wine is missing.
set -euo pipefail
exe=$1
prefix=$2
[ -f "$exe" ] || { echo "not built: $exe"; exit 77; }
command -v wine >/dev/null || { echo "wine is not installed"; exit 77; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
printf 'pcm.!default {\n  type null\n}\nctl.!default {\n  type hw\n  card 0\n}\n' > "$home/.asoundrc"
cd "$home"
HOME="$home" WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winepulse.drv=d" \
  wine "$exe" 2> >(grep -v '^ALSA lib' >&2)

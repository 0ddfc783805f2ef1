#!/usr/bin/env bash
# The capture tool with no display server gives the picture it gives on one,
# byte for byte: a render-farm node needs Mesa and nothing else.
# Usage: headless_capture.sh CAPTURE_TOOL BUILD_DIR
set -euo pipefail
tool=$1
build=$2
[ -n "${DISPLAY:-}" ] || { echo "SKIP: the comparison needs a display"; exit 77; }
[ -d "$build/data" ] || { echo "SKIP: no show data; build show_data first"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
capture=(--root "$build" --beat 40 --scale 0.125)
"$tool" "${capture[@]}" --out display.png
env -u DISPLAY -u WAYLAND_DISPLAY "$tool" "${capture[@]}" --out headless.png 2>headless.err ||
  { echo "FAIL: the capture without a display failed: $(cat headless.err)"; exit 1; }
cmp display.png headless.png || { echo "FAIL: the two pictures differ"; exit 1; }
echo "the pictures with and without a display server are the same"

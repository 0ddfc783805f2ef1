#!/usr/bin/env bash
# The farm script on a short range at a small scale, three chunks run by two
# local jobs, against the same range rendered in one piece by the capture tool:
#   - to a video: the range's frame count, one frame period apart from 0 in
#     display order (nothing lost, doubled or shifted at a seam), its
#     duration, and music as long as the picture;
#   - to PNGs: every frame, those on both sides of each seam included, is the
#     one-piece render's frame of the same number within the warm-up's
#     measured error (docs/capture.md: 0.06 of a step), while neighbouring
#     frames differ many times more, so a frame out of place would show.
# (The two H.264 encodings differ by more than neighbouring frames do at this
# size, so the frames themselves are compared before encoding.)
#   farm_test.sh FARM_SCRIPT CAPTURE_TOOL ROOT_WITH_DATA
set -uo pipefail
farm=$1
capture=$2
root=$3
[ -f "$root/data/music.ogg" ] || { echo "SKIP: no show data in $root/data (build show_data)"; exit 77; }
for tool in parallel ffmpeg ffprobe compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-farm-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Beat 40, the avenue run; at 10 fps the camera moves between frames. 12
# frames in chunks of 4: the seams are before frames 4 and 8.
range=(--root "$root" --from 40 --to 42.1 --fps 10 --size 160x120 --scale 0.125)
frames=12
for out in farm.mp4 farm; do
  "$farm" --capture "$capture" "${range[@]}" --chunks 3 --jobs 2 --out "$work/$out" >"$work/$out.log" 2>&1 ||
    fail "the farm script failed writing $out: $(tail -n 3 "$work/$out.log")"
done
"$capture" "${range[@]}" --out "$work/whole" >"$work/whole.log" 2>&1 ||
  fail "the one-piece render failed: $(tail -n 1 "$work/whole.log")"

# The video.
probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of csv=p=0 "$work/farm.mp4"; }
times=$(probe v:0 frame=best_effort_timestamp_time | grep . | sort -g | awk '{ printf "%.4f ", $1 }')
expected=$(awk -v n="$frames" 'BEGIN { for (i = 0; i < n; i++) printf "%.4f ", i / 10 }')
[ "$times" = "$expected" ] || fail "the joined video shows frames at [$times], not [$expected]"
video=$(probe v:0 stream=duration)
audio=$(probe a:0 stream=duration)
[ -n "$audio" ] || fail "the joined video has no sound"
awk -v v="$video" -v n="$frames" 'BEGIN { exit !(v > n / 10 - 0.001 && v < n / 10 + 0.001) }' ||
  fail "the joined video lasts $video s, not $frames frames at 10 fps"
# AAC comes in frames of 1024 samples (23 ms).
awk -v v="$video" -v a="$audio" 'BEGIN { d = a - v; exit !(d > -0.024 && d < 0.024) }' ||
  fail "the music lasts $audio s, the picture $video s"

# The frames.
count=$(ls "$work/farm" | grep -c '^frame_.*\.png$')
[ "$count" -eq "$frames" ] || fail "the farm wrote $count PNGs, not $frames"
difference() { compare -metric MAE "$1" "$2" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/' | awk '{ printf "%.3f", $1 * 255 }'; }
frame() { printf '%s/frame_%05d.png' "$1" "$2"; }
report=""
nearest=1000
for ((i = 0; i < frames; i++)); do
  d=$(difference "$(frame "$work/farm" "$i")" "$(frame "$work/whole" "$i")")
  report+=" $d"
  awk -v d="$d" 'BEGIN { exit !(d <= 0.06) }' ||
    fail "frame $i of the farm differs from the one-piece render's by $d steps (all:$report)"
  if [ "$i" -gt 0 ]; then
    n=$(difference "$(frame "$work/farm" "$i")" "$(frame "$work/whole" $((i - 1)))")
    nearest=$(awk -v a="$nearest" -v b="$n" 'BEGIN { print (b < a ? b : a) }')
  fi
done
awk -v n="$nearest" 'BEGIN { exit !(n > 0.5) }' ||
  fail "a frame differs from the one before it by only $nearest steps: a frame out of place would not show"
echo "PASS: video of $frames frames at [$times] s, $video s, music $audio s;" \
  "frames against one piece:$report steps (a frame against the one before: $nearest or more)"

#!/usr/bin/env bash
# The studio's still picture is the capture tool's picture at the same beat,
# size and scale, whatever way led to it: the start, a seek, a play and pause,
# a loop jump and an edit. Each time the studio comes to rest it prints the
# capture command for its still; the window is compared with what that
# command writes, pixel for pixel.
#   studio_preview.sh STUDIO CAPTURE SOURCE_DIR DATA_ROOT ARTIFACTS
set -u
studio=$1
capture=$2
source_dir=$3
root=$4
artifacts=$5
source "$(dirname "$0")/studio_session.sh"
copy_show "$source_dir"
start_display 640x480

cd "$artifacts/work"
"$studio" --root "$root" --scale 0.125 --paused --beat 20 --size 320x240 --shaders shaders show.project \
  >"$artifacts/out" 2>"$artifacts/err" &
pid=$!
find_window 120

stills=0
count_stills() { grep -c 'still at beat' "$artifacts/out"; }
# Waits for a new still the studio reports, then until no other follows for
# a while (keys sent together may end in one still or several), and leaves
# the last one's beat in $beat.
next_still() {
  for _ in $(seq 1800); do
    [ "$(count_stills)" -gt "$stills" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the studio ended while coming to rest ($1)"
    sleep 0.1
  done
  [ "$(count_stills)" -gt "$stills" ] || fail "no still within 180 s ($1)"
  while :; do
    stills=$(count_stills)
    sleep 5
    [ "$(count_stills)" -eq "$stills" ] && break
  done
  local line
  line=$(grep 'still at beat' "$artifacts/out" | tail -n 1)
  beat=$(sed 's/.*still at beat \([^,]*\),.*/\1/' <<<"$line")
  corner=$(sed 's/.* picture at \([0-9]*\),\([0-9]*\):.*/+\1+\2/' <<<"$line")
  size=$(sed 's/.* --size \([0-9x]*\) .*/\1/' <<<"$line")
}

# The picture's rectangle in the window, beside the studio's panels, against
# the capture tool's frame at $beat of the picture's size.
same_as_capture() {
  sleep 0.5
  import -window "$window" "png:$artifacts/studio-$1.png" || fail "no screenshot ($1)"
  convert "$artifacts/studio-$1.png" -crop "$size$corner" +repage "png:$artifacts/picture-$1.png" ||
    fail "the picture $size$corner is not in the window ($1)"
  "$capture" --root "$root" --beat "$beat" --size "$size" --scale 0.125 --project show.project --shaders shaders \
    --out "$artifacts/capture-$1.png" 2>>"$artifacts/capture.err" || fail "the capture tool failed ($1)"
  differing=$(compare -metric AE "$artifacts/picture-$1.png" "$artifacts/capture-$1.png" null: 2>&1)
  [ "$differing" = "0" ] || fail "after $1, at beat $beat, $differing pixels differ from the capture tool's"
  echo "$1: beat $beat, the same picture"
}

next_still start
key Tab  # the overlay off: only the show is compared
next_still "overlay off"
same_as_capture start

key Right Right
next_still seek
same_as_capture seek

key space
sleep 2
key space
next_still play
same_as_capture play

# A loop of a quarter beat around the position: played, it jumps back several times.
key i period period period period period period period period o
next_still "loop set"
key comma comma comma comma comma comma comma comma space
sleep 3
key space
next_still "loop jump"
same_as_capture "loop jump"

sed -i 's/in cg_global_gain float .*/in cg_global_gain float 0.5 0.5 0.5/' show.project
next_still edit
same_as_capture edit

# Every seek and play above starts the sound again: a missing device is named once.
[ "$(grep -c 'no sound device' "$artifacts/err")" -le 1 ] || fail "'no sound device' is said more than once"

quit_studio
echo "PASS"

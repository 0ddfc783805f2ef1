#!/usr/bin/env bash
# The timeline driven by the mouse as a user drives it: a picture card's
# segment dragged two beats later is written back to the show source with
# only the three segment lines that meet there changed, and Ctrl+Z puts the
# file back byte for byte.
#   studio_timeline.sh STUDIO SOURCE_DIR ARTIFACTS
set -u
studio=$1
source_dir=$2
artifacts=$3
source "$(dirname "$0")/studio_session.sh"
copy_show "$source_dir"
cd "$artifacts/work"
cp show.project original.project

# The show as it is tuned: the timeline's rows are the curve nodes' outputs
# in order, and the card to move is the first picture card (not 7, black)
# whose neighbours meet it and whose follower is longer than the move.
length=$(awk '$1 == "length" { print $2; exit }' show.project)
rows=$(awk '$1 == "node" { curve = ($3 == "CurveNode") } curve && $1 == "out" { n++ } END { print n }' show.project)
row=$(awk '$1 == "node" { curve = ($3 == "CurveNode") } curve && $1 == "out" { if ($2 == "card") { print n; exit } n++ }' \
  show.project)
# line start duration value of each card segment, in the file's order
awk '$1 == "node" { curve = ($3 == "CurveNode") }
     curve && $1 == "segment" { line = NR; start = $2; duration = $3 }
     curve && $1 == "track" { track = $2 }
     curve && $1 == "key" && track == "card" && $2 == "0" { print line, start, duration, $4 }' show.project >cards
read -r before segment_line start duration value after <<<"$(awk '
  { line[NR] = $1; start[NR] = $2; duration[NR] = $3; value[NR] = $4 }
  END {
    for (i = 2; i < NR; ++i)
      if (value[i] != 7 && start[i - 1] + duration[i - 1] == start[i] && start[i] + duration[i] == start[i + 1] &&
          duration[i + 1] > 2) {
        print line[i - 1], line[i], start[i], duration[i], value[i], line[i + 1]
        exit
      }
  }' cards)"
[ -n "${after:-}" ] || fail "no picture card with neighbours that meet it in the show"

start_display 1280x1024
"$studio" --scale 0.125 --paused --beat 0 --size 960x720 --shaders shaders show.project >"$artifacts/out" \
  2>"$artifacts/err" &
pid=$!
find_window 60
for _ in $(seq 1200); do grep -q 'still at beat' "$artifacts/out" && break; sleep 0.1; done
grep -q 'still at beat' "$artifacts/out" || fail "no still within 120 s"

# Where the timeline draws (tools/studio/Timeline.cpp, in the studio's
# bottom panel of 8/25 of the window's height, inside ImGui's 8 pixels of
# padding): the beats run from 230 pixels after the panel's left edge to its
# right edge; under a ruler of 36 and the music's level of 24 pixels the rows
# share the rest, each with its segment strip along its foot.
width=960 height=720
panel=$((height * 8 / 25))
read -r x y dx <<<"$(awk -v w="$width" -v h="$height" -v p="$panel" -v rows="$rows" -v row="$row" \
  -v beats="$length" -v s="$start" -v d="$duration" 'BEGIN {
    left = 8 + 230; right = w - 8; top = h - p + 8; bottom = h - 8
    rowHeight = (bottom - top - 60) / rows; if (rowHeight < 12) rowHeight = 12
    strip = top + 60 + row * rowHeight + rowHeight - 1 - 3
    perBeat = (right - left) / beats
    dx = int(2 * perBeat + 0.5)
    # the drag snaps to quarter beats: the pixels must land on two beats
    if (dx / perBeat < 1.875 || dx / perBeat > 2.125) exit 1
    printf "%d %d %d\n", left + (s + d / 2) * perBeat, strip, dx
  }')"
[ -n "${dx:-}" ] || fail "two beats are too few pixels on this timeline"

xdotool mousemove --window "$window" "$x" "$y" || fail "the mouse cannot be moved"
sleep 1
xdotool mousedown 1
sleep 2
xdotool mousemove --window "$window" $((x + dx / 2)) "$y"
sleep 1
xdotool mousemove --window "$window" $((x + dx)) "$y"
sleep 2
xdotool mouseup 1
for _ in $(seq 600); do cmp -s show.project original.project || break; sleep 0.1; done
cmp -s show.project original.project && fail "the drag was not written to the show within 60 s"

# The card starts two beats later, the segment before it grows by two beats
# and the one after it shrinks by two, so they still meet.
awk -v a="$before" -v b="$segment_line" -v c="$after" '
  NR == a { $3 += 2 } NR == b { $2 += 2 } NR == c { $2 += 2; $3 -= 2 }
  NR == a || NR == b || NR == c { $0 = "  " $0 } { print }' original.project >expected.project
diff original.project show.project >"$artifacts/drag.diff"
import -window "$window" "$artifacts/dragged.png" 2>/dev/null || true
cmp -s show.project expected.project ||
  fail "the drag of the card at $start (value $value) wrote other lines: $(diff expected.project show.project)"

key ctrl+z
for _ in $(seq 600); do cmp -s show.project original.project && break; sleep 0.1; done
cmp -s show.project original.project || fail "Ctrl+Z did not put the file back: $(diff original.project show.project)"
kill -0 "$pid" 2>/dev/null || fail "the studio ended"
quit_studio
echo "PASS: the card at beat $start moved to $((start + 2)) and back"

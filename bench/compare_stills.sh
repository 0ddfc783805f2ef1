#!/bin/bash
# Compares two stills of the show (same size, 8-bit RGB PNGs from
# zelvane-capture): prints the mean and the largest absolute difference of a
# channel, in 8-bit steps, and writes a side-by-side crop (before | after |
# difference x8) of the 160 x 120 block where the difference is largest,
# magnified three times, for looking at.
#
#   bench/compare_stills.sh before.png after.png crop.png
#
# Needs ImageMagick (compare, convert), which ./test.sh installs.
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: compare_stills.sh BEFORE.png AFTER.png CROP.png" >&2
    exit 2
fi
before=$1 after=$2 crop=$3
for file in "$before" "$after"; do
    [ -f "$file" ] || { echo "compare_stills.sh: no such file: $file" >&2; exit 1; }
done

# compare prints "QUANTUM (NORMALISED)" on standard error and exits 1 when
# the pictures differ.
normalised() { { compare -metric "$1" "$before" "$after" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }
mean=$(normalised MAE)
peak=$(normalised PAE)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The difference, averaged over 160 x 120 blocks; the brightest block wins.
convert "$before" "$after" -compose difference -composite -colorspace gray "$work/diff.png"
width=$(identify -format %w "$before")
height=$(identify -format %h "$before")
columns=$((width / 160))
rows=$((height / 120))
read -r column row < <(convert "$work/diff.png" -crop "$((columns * 160))x$((rows * 120))+0+0" +repage \
    -filter box -resize "${columns}x${rows}!" -depth 16 txt:- |
    awk -F'[,: ()]+' 'NR > 1 && $4 + 0 >= best { best = $4 + 0; x = $1; y = $2 } END { print x, y }')
geometry="160x120+$((column * 160))+$((row * 120))"
convert \( "$before" -crop "$geometry" +repage \) \( "$after" -crop "$geometry" +repage \) \
    \( "$work/diff.png" -crop "$geometry" +repage -evaluate multiply 8 \) +append -filter point -resize 300% "$crop"
awk -v mean="$mean" -v peak="$peak" -v g="$geometry" \
    'BEGIN { printf "mean %.3f, max %.0f (8-bit steps); largest difference in the block %s\n", mean * 255, peak * 255, g }'

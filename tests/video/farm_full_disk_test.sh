#!/usr/bin/env bash
# The farm script writing onto a disk that fills, a small tmpfs in a mount
# namespace of the test's own, with the stand-in capture tool
# (farm_fixture.sh): the join fails without touching the old video, the PNGs
# that fill the disk on their way out leave no cut-short frame, and once
# there is room the same commands finish without rendering anything again.
#   farm_full_disk_test.sh FARM_SCRIPT
if [ -z "${FARM_TEST_NAMESPACE:-}" ]; then
  unshare -m true 2>/dev/null || { echo "SKIP: no mount namespace here (needs root)"; exit 77; }
  FARM_TEST_NAMESPACE=1 exec unshare -m bash "$0" "$@"
fi
source "$(dirname "$0")/farm_fixture.sh"
farm_fixture "$1"
cd "$work" || fail "cannot enter $work"
mkdir small
mount -t tmpfs -o size=8k tmpfs small || { echo "SKIP: cannot mount a tmpfs"; exit 77; }
trap 'umount "$work/small" 2>/dev/null; rm -rf "$work"' EXIT

echo keep >small/old.mp4
run_farm --out small/old.mp4 --work video-work --chunks 3
status=$?
[ "$status" -eq 1 ] || fail "a join onto a full disk: exit $status: $(cat farm.log)"
[ "$(cat small/old.mp4)" = keep ] || fail "the old video was replaced"
[ "$(ls -A small)" = old.mp4 ] || fail "the full disk holds $(ls -A small)"

run_farm --out small/frames --work png-work --chunks 3
status=$?
[ "$status" -eq 1 ] && [[ $(tail -n 1 farm.log) == *"cannot copy"*"the same command again places them" ]] ||
  fail "PNGs onto a full disk: exit $status: $(cat farm.log)"
placed=$(ls small/frames | wc -l)
[ -z "$(ls -A small/frames | grep -v '^frame_[0-9]*\.png$')" ] || fail "the full disk holds $(ls -A small/frames)"
for png in small/frames/*.png; do
  [ -e "$png" ] || continue
  cmp -s "$png" template.png || fail "$png was left cut short"
done

mount -o remount,size=4m small || fail "cannot make room"
before=$(rendered)
run_farm --out small/frames --work png-work --chunks 3 || fail "placing the PNGs again: $(cat farm.log)"
run_farm --out small/old.mp4 --work video-work --chunks 3 || fail "joining again: $(cat farm.log)"
[ "$(rendered)" = "$before" ] || fail "$(($(rendered) - before)) chunks were rendered again"
[ "$(ls small/frames | wc -l)" = 12 ] || fail "the frames are $(ls small/frames)"
[ "$(frames_of small/old.mp4)" = 12 ] || fail "the video does not hold 12 frames"
echo "PASS: $placed of 12 frames fitted before the disk was full"

#!/usr/bin/env bash
# The farm script around its chunks, with a stand-in for the capture tool
# (farm_fixture.sh): it removes only what it made, claims a video only once
# it reads whole, keeps the old video and its chunks when the join fails,
# re-renders only what is missing or damaged, stops as a stopped program
# does, and refuses what it cannot do before any chunk starts.
#   farm_faults_test.sh FARM_SCRIPT
source "$(dirname "$0")/farm_fixture.sh"
farm_fixture "$1"
cd "$work" || fail "cannot enter $work"

# Refusals: one line, the exit code, and every file of the user's as it was.
mkdir -p mine user.chunks
echo keep >mine/notes.txt
echo keep >user.chunks/notes.txt
echo keep >a-file
refusals=(
  "2|--jobs 99999999999999999999 --out v.mp4|--jobs '99999999999999999999': expected a whole number from 1 to 1000"
  "2|--jobs 1001 --out v.mp4|--jobs '1001': expected a whole number from 1 to 1000"
  "2|--chunks 18446744073709551617 --out v.mp4|--chunks '18446744073709551617': expected a whole number from 1 to 100000"
  "2|--out mine/v.mp4 --work mine|--out '$work/mine/v.mp4' is inside the work folder $work/mine"
  "2|--out frames --work frames|--out '$work/frames' is inside the work folder $work/frames"
  "1|--out v.mp4 --work mine|--work $work/mine: this folder holds files of its own"
  "2|--out v.mp4 --work .|--out '$work/v.mp4' is inside the work folder $work,"
  "1|--out user.mp4|--work $work/user.chunks: this folder holds files of its own"
  "1|--out v.mp4 --work a-file|--work $work/a-file: not a folder"
)
: >farm.log
before=$(listing "$work")
for row in "${refusals[@]}"; do
  IFS='|' read -r code arguments message <<<"$row"
  # shellcheck disable=SC2086
  run_farm $arguments
  status=$?
  [ "$status" -eq "$code" ] || fail "$arguments: exit $status, not $code: $(cat farm.log)"
  [[ $(cat farm.log) == "zelvane-video: $message"* && $(wc -l <farm.log) -eq 1 ]] ||
    fail "$arguments: said '$(cat farm.log)', not one line starting '$message'"
  [ "$(listing "$work")" = "$before" ] || fail "$arguments: the folder changed: $(listing "$work")"
  [ "$(rendered)" -eq 0 ] || fail "$arguments: a chunk was rendered"
done
[ "$(cat mine/notes.txt user.chunks/notes.txt a-file)" = "$(printf 'keep\nkeep\nkeep')" ] || fail "a user's file changed"

# --help and --version that cannot be written are failures.
for option in --help --version; do
  "$farm" "$option" >/dev/full 2>err.log
  status=$?
  [ "$status" -eq 1 ] && [ "$(cat err.log)" = "zelvane-video: cannot write to standard output" ] ||
    fail "$option into /dev/full: exit $status, '$(cat err.log)'"
  "$farm" "$option" >answer.txt 2>err.log || fail "$option: exit $?"
  [ -s answer.txt ] && [ ! -s err.log ] || fail "$option wrote nothing, or an error: $(cat err.log)"
done
rm -f err.log answer.txt

# A tool the run needs is named before any chunk starts: here a PATH that
# holds every program but the one left out.
for absent in parallel ffprobe rsync; do
  rm -rf bin && mkdir bin && cp -s /usr/bin/* bin/ 2>/dev/null
  rm -f "bin/$absent"
  echo "1/nobody@192.0.2.1" >machines
  (cd "$work" && PATH=$work/bin "$farm" --capture "$fake" --root "$work" --out v.mp4 --sshloginfile machines) >farm.log 2>&1
  status=$?
  package=$absent
  [ "$absent" = ffprobe ] && package=ffmpeg
  [ "$status" -eq 1 ] && [ "$(cat farm.log)" = "zelvane-video: missing here: $absent (Debian packages: $package)" ] ||
    fail "without $absent: exit $status, '$(cat farm.log)'"
  [ "$(rendered)" -eq 0 ] && [ ! -e v.chunks ] || fail "without $absent the run went on"
done
rm -rf bin machines

# A work folder that was there and empty is used and stays; one the run made goes.
mkdir given
run_farm --out v.mp4 --work given --chunks 3 || fail "into an empty work folder: $(cat farm.log)"
[ -d given ] && [ -z "$(ls -A given)" ] || fail "the given work folder was removed, or holds: $(listing given)"
[ ! -e v.chunks ] || fail "v.chunks was made"
[ "$(frames_of v.mp4)" = 12 ] || fail "v.mp4 does not hold 12 frames"
rmdir given
run_farm --out v.mp4 --chunks 3 || fail "$(cat farm.log)"
[ ! -e v.chunks ] || fail "the work folder the run made is left: $(listing v.chunks)"

# The join writes an unplayable file and exits 0, as ffmpeg does after
# failing to write the index on a full disk: no success, the old video
# whole, the chunks kept; the same command then only joins.
mkdir -p broken
cat >broken/ffmpeg <<EOF
#!/usr/bin/env bash
for a in "\$@"; do [ "\$a" != concat ] || { out=\${!#}; echo 'not a video' >"\$out"; exit 0; }; done
exec $(command -v ffmpeg) "\$@"
EOF
chmod +x broken/ffmpeg
echo old >old.mp4
chmod 640 old.mp4
ln old.mp4 old-link.mp4
: >"$calls"
(PATH=$work/broken:$PATH run_farm --out old.mp4 --chunks 3)
status=$?
[ "$status" -eq 1 ] && [[ $(tail -n 1 farm.log) == "zelvane-video: the joined video is not whole (ffprobe reads no frames of 12"* ]] ||
  fail "a join to an unplayable file: exit $status: $(cat farm.log)"
[ "$(cat old.mp4)" = old ] || fail "the old video was replaced"
[ -z "$(ls -A | grep partial)" ] || fail "a partial file is left: $(ls -A)"
[ "$(ls old.chunks | grep -c '^chunk_.*\.mp4$')" = 3 ] || fail "the chunks were not kept: $(listing old.chunks)"
[ "$(rendered)" = 3 ] || fail "$(rendered) chunks rendered, not 3"
run_farm --out old.mp4 --chunks 3 || fail "joining again: $(cat farm.log)"
[ "$(rendered)" = 3 ] || fail "joining again rendered chunks"
[ "$(frames_of old.mp4)" = 12 ] || fail "the joined video does not hold 12 frames"
[ "$(stat -c %a old.mp4)" = 640 ] || fail "the video's mode became $(stat -c %a old.mp4)"
[ ! -e old.chunks ] || fail "the work folder is left after the join"
rm -f old.mp4 old-link.mp4

# A chunk that went missing or was damaged after it was done is rendered
# again, and only it: the run stopped at a failing chunk, one done chunk
# was removed and another cut short.
: >"$calls"
FAKE_FAIL_AT=9 run_farm --out r.mp4 --chunks 4
status=$?
[ "$status" -eq 1 ] && [[ $(tail -n 1 farm.log) == *"a chunk failed (zelvane-capture: the stand-in fails here)"* ]] ||
  fail "a failing chunk: exit $status: $(cat farm.log)"
rm r.chunks/chunk_00001.mp4
head -c 2000 r.chunks/chunk_00002.mp4 >cut && mv cut r.chunks/chunk_00002.mp4
: >"$calls"
run_farm --out r.mp4 --chunks 4 || fail "resuming: $(cat farm.log)"
[ "$(sort -n "$calls" | tr '\n' ' ')" = "3 3 6 3 9 3 " ] || fail "resuming rendered [$(tr '\n' ' ' <"$calls")], not the frames 3, 6 and 9"
[ "$(frames_of r.mp4)" = 12 ] || fail "the resumed video does not hold 12 frames"

# The same for PNGs: a frame cut short in a chunk renders that chunk again.
FAKE_FAIL_AT=6 run_farm --out pngs --chunks 4
head -c 100 pngs.chunks/chunk_00000/frame_00001.png >cut && mv cut pngs.chunks/chunk_00000/frame_00001.png
: >"$calls"
run_farm --out pngs --chunks 4 || fail "resuming PNGs: $(cat farm.log)"
[ "$(sort -n "$calls" | tr '\n' ' ')" = "0 3 6 3 9 3 " ] || fail "resuming PNGs rendered [$(tr '\n' ' ' <"$calls")]"
[ "$(ls pngs | grep -c '^frame_0000[0-9]\|^frame_0001[01]')" = 12 ] && [ "$(ls -A pngs | wc -l)" = 12 ] ||
  fail "the PNG folder holds: $(listing pngs)"
cmp -s pngs/frame_00001.png template.png || fail "frame 1 is not whole"
[ ! -e pngs.chunks ] || fail "the PNG work folder is left"

# Stopped by Ctrl-C (the whole process group, as a terminal sends it), five
# times at different moments, then run to the end: exit 130 each time, the
# video frame for frame the one an uninterrupted run gives, and nothing left
# beside it.
run_farm --out whole.mp4 --chunks 4 || fail "$(cat farm.log)"
mkdir stops
for pause in 0 0.5 0.2 0.9 0.4; do
  started=$(rendered)
  # As a terminal runs it: a process group of its own, and Ctrl-C not
  # ignored even when this test was started in the background (a shell
  # cannot take back a signal ignored when it started).
  set -m
  (cd stops && FAKE_SLEEP=0.4 exec perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV or die' "$farm" --capture "$fake" \
    --root "$work" --fps 10 --out s.mp4 --chunks 4 --jobs 2) >farm.log 2>&1 &
  pid=$!
  set +m
  # Once a chunk has started, at a different moment each time.
  for ((wait = 0; wait < 600 && $(rendered) == started; wait++)); do kill -0 "$pid" 2>/dev/null && sleep 0.1; done
  sleep "$pause"
  kill -INT -- "-$pid" 2>/dev/null
  wait "$pid"
  status=$?
  # A run that ended before the stop wrote the video: nothing to check then.
  [ -e stops/s.mp4 ] && break
  # Stopped before it made its work folder, it ends by the signal without a word.
  [ "$status" -eq 130 ] && { [ ! -e stops/s.chunks ] ||
    [[ $(tail -n 1 farm.log) == "zelvane-video: stopped by SIGINT; the chunks done are kept"* ]]; } ||
    fail "stopped after $pause s: exit $status: $(cat farm.log)"
  [ -z "$(ls -A stops | grep -v '^s\.chunks$')" ] || fail "a stop left $(listing stops)"
done
(cd stops && "$farm" --capture "$fake" --root "$work" --fps 10 --out s.mp4 --chunks 4 --jobs 2) >farm.log 2>&1 ||
  fail "after the stops: exit $?: $(cat farm.log) (the work folder: $(listing stops); $(cat stops/s.chunks/*.log 2>/dev/null))"
[ "$(listing stops)" = "./s.mp4 " ] || fail "the stopped runs left $(listing stops)"
[ "$(ffmpeg -v error -i stops/s.mp4 -map 0:v -f framemd5 - | grep -v '^#')" = \
  "$(ffmpeg -v error -i whole.mp4 -map 0:v -f framemd5 - | grep -v '^#')" ] ||
  fail "the video made in stopped pieces differs from the one made at once"
echo "PASS"

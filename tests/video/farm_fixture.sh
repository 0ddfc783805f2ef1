# Sourced by the farm script's fault tests: a scratch folder, and a stand-in
# for the capture tool that makes real video and PNG chunks in a moment, so
# that what the farm script does around the chunks can be driven and broken
# without rendering the show.
#   farm_fixture FARM_SCRIPT
# sets $farm, $work (the scratch folder, removed at exit), $fake (the stand-in)
# and $calls (one line "FIRST COUNT" per chunk it rendered). The stand-in's
# --dump tells FAKE_FRAMES frames (default 12); FAKE_FAIL_AT=FIRST (or that
# number in $work/fail-at) makes the chunk starting at that frame fail;
# FAKE_SLEEP=S makes each chunk take S s.
set -uo pipefail

fail() { echo "FAIL: $*"; exit 1; }

farm_fixture() {
  farm=$1
  for tool in parallel ffmpeg ffprobe; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  work=$(mktemp -d "${TMPDIR:-/tmp}/zelvane-farm-faults.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/data"
  ffmpeg -v error -nostdin -f lavfi -i testsrc=size=160x120 -frames:v 1 "$work/template.png" ||
    fail "cannot make a PNG with ffmpeg"
  fake=$work/fake-capture
  calls=$work/calls
  : >"$calls"
  cat >"$fake" <<EOF
#!/usr/bin/env bash
template='$work/template.png'
calls='$calls'
EOF
  cat >>"$fake" <<'EOF'
dump="" first=0 count=0 out=""
while [ $# -gt 0 ]; do
  case $1 in
    --dump) dump=yes ;;
    --version) echo "zelvane-capture 0.0.0"; exit 0 ;;
    --first-frame) first=$2; shift ;;
    --frames) count=$2; shift ;;
    --out) out=$2; shift ;;
    --*) shift ;;
  esac
  shift
done
if [ -n "$dump" ]; then
  printf '{\n  "samples": 0,\n  "beat": 0,\n  "length": 143,\n  "frames": %d,\n  "frame": 0,\n  "nodes": []\n}\n' \
    "${FAKE_FRAMES:-12}"
  exit 0
fi
echo "$first $count" >>"$calls"
[ -z "${FAKE_SLEEP:-}" ] || sleep "$FAKE_SLEEP"
# Over SSH the environment stays here: the file says it there too.
fail_at=${FAKE_FAIL_AT:-$(cat "$(dirname "$calls")/fail-at" 2>/dev/null)}
[ "$first" != "${fail_at:-none}" ] || { echo "zelvane-capture: the stand-in fails here" >&2; exit 1; }
if [[ $out == *.mp4 ]]; then
  # A picture that changes every frame, numbered as in the whole range; made
  # in the scratch folder, so a stopped chunk leaves nothing in the farm's.
  partial=$(dirname "$calls")/partial-$$-$RANDOM.mp4
  ffmpeg -v error -nostdin -y -f lavfi -i "testsrc=size=160x120:rate=10,trim=start_frame=$first,setpts=PTS-STARTPTS" \
    -frames:v "$count" -c:v libx264 -pix_fmt yuv420p -f mp4 "$partial" && mv "$partial" "$out"
else
  mkdir -p "$out"
  for ((i = first; i < first + count; i++)); do cp "$template" "$(printf '%s/frame_%05d.png' "$out" "$i")"; done
fi
EOF
  chmod +x "$fake"
}

# Runs the farm script in $work with the stand-in; its output in $work/farm.log.
run_farm() {
  (cd "$work" && "$farm" --capture "$fake" --root "$work" --fps 10 "$@") >"$work/farm.log" 2>&1
}

# Frames the stand-in rendered so far.
rendered() { wc -l <"$calls" | tr -d ' '; }

# The video's frame count as ffprobe reads it.
frames_of() {
  ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 "$1" 2>/dev/null
}

# The files left in a folder, sorted, on one line.
listing() { (cd "$1" && find . -mindepth 1 | sort | tr '\n' ' '); }

#!/usr/bin/env bash
# The whole show as the whole-show test plays it (a virtual display of its
# own, a 160 x 120 picture, a PulseAudio null sink of its own), with the
# sink's monitor recorded, to tell when the sound started and how long it
# played against when the player ended by itself. The music sounds from its
# first frame on and is longer than the show, so the player should end 81.7 s
# after its sound started, plus what the stream ran dry.
#
# The times of the player's buffer swaps (SWAP_LIBRARY, bench/SwapTimes.cpp,
# preloaded) show what the frames did meanwhile.
#
# Usage: whole_show_timing.sh PLAYER DATA_DIR SWAP_LIBRARY [idle|load]
#   SDL_AUDIODRIVER (default pulseaudio) is passed to the player.
set -uo pipefail
player=$(realpath "$1")
data=$(realpath "$2")
swap_library=$(realpath "$3")
load=${4:-idle}
source "$(dirname "$0")/../tests/support/null_sink.sh"
source "$(dirname "$0")/cpu_load.sh"

dir=$(mktemp -d /tmp/zelvane-whole-show.XXXXXX)
mkdir -p "$dir/run"
ln -s "$data" "$dir/run/data"
xvfb_pid= player_pid= recorder_pid=
spinners=()
cleanup() {
  local pid
  for pid in "${spinners[@]}" $player_pid $recorder_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  stop_null_sink
}
trap cleanup EXIT
now() { date +%s.%N; }

Xvfb -displayfd 3 -noreset -screen 0 1920x120x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 300); do grep -q '^[0-9]' "$dir/display" && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$dir/display")
start_null_sink "$dir/pulse" || { echo "no PulseAudio null sink" >&2; exit 1; }

# The monitor from now on: sample n was rendered n / 44100 s after it began.
parec -d show.monitor --latency-msec=10 --format=s16le --channels=1 --rate=44100 --raw >"$dir/monitor.raw" &
recorder_pid=$!
for _ in $(seq 100); do [ -s "$dir/monitor.raw" ] && break; sleep 0.02; done
recording_began=$(now)

start_cpu_load "$load"
(cd "$dir/run" && exec env NO_AT_BRIDGE=1 LD_PRELOAD="$swap_library" ZELVANE_SWAP_TIMES="$dir/swaps" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-pulseaudio}" LP_NUM_THREADS=1 "$player") \
  >"$dir/player.out" 2>"$dir/player.err" &
player_pid=$!

dialog=
for _ in $(seq 600); do
  dialog=$(xwininfo -root -children 2>/dev/null | awk '$2 == "\"Choose!\":" { print $1; exit }')
  [ -n "$dialog" ] && break
  sleep 0.2
done
[ -n "$dialog" ] || { echo "no dialog" >&2; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$dialog" key Return

stream_appeared=
while kill -0 "$player_pid" 2>/dev/null; do
  [ -z "$stream_appeared" ] && [ "$(sound_streams)" -gt 0 ] && stream_appeared=$(now)
  sleep 0.05
done
player_ended=$(now)
wait "$player_pid"
code=$?
# Waited for, its number may soon be another process's: the clean-up must not signal it.
player_pid=
sleep 0.5
kill "$recorder_pid" 2>/dev/null
recorder_pid=
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg); player exit code $code"

python3 - "$dir/monitor.raw" "$recording_began" "${stream_appeared:-nan}" "$player_ended" "$(starved_seconds)" \
  "$(grep -c -E '[Uu]nderrun (of|on) ' "$null_sink_log")" "$dir/swaps" <<'PY'
import array, statistics, sys
raw, began, appeared, ended, dry, dry_count, swaps = sys.argv[1], *map(float, sys.argv[2:6]), *sys.argv[6:8]
a = array.array('h')
with open(raw, 'rb') as f:
    data = f.read()
a.frombytes(data[: len(data) // 2 * 2])
loud = [i for i in range(0, len(a), 11) if abs(a[i]) > 300]
if not loud:
    sys.exit("no sound on the monitor")
first = began + loud[0] / 44100
last = began + loud[-1] / 44100
print(f"stream appeared -> sound began: {first - appeared:.2f} s")
print(f"sound began -> player ended:    {ended - first:.2f} s (the show is 81.71 s; ran dry {dry:.2f} s in {dry_count} events)")
print(f"player ended later than its sound by {ended - first - 81.71 - dry:+.2f} s")
# The swaps are stamped on the monotonic clock, the rest with the time of day.
import time
shift = time.monotonic() - time.time()
with open(swaps) as f:
    swap = [float(line) for line in f if line.strip()]
show = [t - shift for t in swap if t - shift >= first]
frames = [b - a for a, b in zip(show, show[1:])]
if frames:
    end = first + 81.71 + dry
    last = max([t for t in show if t <= end], default=first)
    after = min([t for t in show if t > end], default=float('nan'))
    print(f"frames while the sound played: {len(show)}, median {statistics.median(frames):.2f} s, longest {max(frames):.2f} s;")
    print(f"  first swap {show[0] - first:.2f} s after the sound began ({(show[0] - first) * 44100 / 25200:.2f} beats of music unseen);")
    print(f"  the frame under way when the music reached the show's end began {end - last:.2f} s before it"
          f" and was swapped {after - end:.2f} s after it; the player ended {ended - show[-1]:.2f} s after the last swap")
PY

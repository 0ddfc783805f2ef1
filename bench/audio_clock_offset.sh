#!/usr/bin/env bash
# Runs bench_AudioClockOffset against a PulseAudio server of its own with a
# null sink (the one the whole-show tests use), idle or with a CPU-bound
# process per core beside it, and adds what the server saw: how often and
# how long the player's stream ran dry.
#
# Usage: audio_clock_offset.sh PROBE [SECONDS [idle|load|stall [MEDIAN_BOUND_MS CLICK_BOUND_MS [STEP_BOUND_MS]]]]
#   idle: the machine as it is; load: and a CPU-bound process per core;
#   stall: the probe is stopped for 300 ms every 4 s (from 3 s on), longer
#   than the server holds, so the stream runs dry and starts again each time,
#   as it does now and then on a starved machine. The clock is not read while
#   the probe stands; clicks heard then are judged between the readings
#   around them.
set -uo pipefail
probe=$1
seconds=${2:-70}
load=${3:-idle}
bounds=("${@:4}")
source "$(dirname "$0")/../tests/support/null_sink.sh"
source "$(dirname "$0")/cpu_load.sh"

dir=$(mktemp -d /tmp/zelvane-clock-probe.XXXXXX)
spinners=()
cleanup() {
  local pid
  for pid in "${spinners[@]}"; do kill "$pid" 2>/dev/null; done
  stop_null_sink
}
trap cleanup EXIT

command -v pulseaudio >/dev/null || { echo "SKIP: no PulseAudio server installed"; exit 77; }
start_null_sink "$dir" || { echo "no PulseAudio null sink (see $dir/pulseaudio.log)" >&2; exit 1; }
start_cpu_load "$load"
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-pulseaudio}" "$probe" "$seconds" show.monitor "${bounds[@]}" &
probe_pid=$!
if [ "$load" = stall ]; then
  (
    sleep 3
    while kill -STOP "$probe_pid" 2>/dev/null; do
      sleep 0.3
      kill -CONT "$probe_pid"
      sleep 4
    done
  ) &
  spinners+=($!)
fi
wait "$probe_pid"
code=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
underruns=$(grep -c -E '[Uu]nderrun (of|on) ' "$null_sink_log")
# Also counts the end, where the music ran out before the stream closed.
echo "stream ran dry (server log, the end included): $underruns times, $(starved_seconds) s in all"
exit $code

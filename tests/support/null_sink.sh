# Sourced by the full-show tests: a PulseAudio server of the test's own with
# one null sink, which consumes sound in real time and plays it nowhere.
#   start_null_sink DIR   starts it with its socket in DIR; exports PULSE_SERVER
#   stop_null_sink        ends it (only the server this test started)
#   sound_streams         how many streams play into it now
#   starved_seconds       how long streams had run dry, from the server's log
null_sink_pid=

start_null_sink() {
  local dir=$1
  command -v pulseaudio >/dev/null && command -v pactl >/dev/null || return 1
  mkdir -p "$dir"
  cat >"$dir/default.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=show
set-default-sink show
PA
  # A home of its own: no cookie, state or autospawn shared with anyone.
  # No display either, so it does not try to start a session bus on it.
  HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir \
    env -u DISPLAY pulseaudio -n -F "$dir/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=stderr --log-level=debug --log-time=1 >"$dir/pulseaudio.log" 2>&1 &
  null_sink_log=$dir/pulseaudio.log
  null_sink_pid=$!
  export PULSE_SERVER=unix:$dir/native
  local _
  for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && return 0
    kill -0 "$null_sink_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

stop_null_sink() {
  [ -n "$null_sink_pid" ] && kill "$null_sink_pid" 2>/dev/null
  null_sink_pid=
  return 0
}

sound_streams() { pactl list short sink-inputs 2>/dev/null | grep -c .; }

# A stream that runs dry stops the sound, and a clock that follows the sound
# with it: a starved machine, not a wrong clock. The server logs each time
# ("Implicit underrun", "Underrun on") and when data came again ("end of
# underrun"), each line after "(seconds since start|...)".
starved_seconds() {
  awk -F'[(|]' '
    /[Uu]nderrun (of|on) / && !dry { dry = 1; since = $2 }
    /end of underrun/ && dry { dry = 0; total += $2 - since }
    END { printf "%.1f", total }' "$null_sink_log"
}

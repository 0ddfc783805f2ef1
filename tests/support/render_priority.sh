# Sourced by the whole-show tests. A whole show lasts as long as its music
# whatever the frame rate, so its software renderer can take only the
# processor time the other tests leave; its sound must not wait, so only the
# renderer's threads (Mesa's llvmpipe-N) are lowered, not the process. Near
# the end they get their share back: the show ends only once the frame under
# way is drawn, and on a starved renderer that frame could take a minute.
# Raising a priority again needs root (CI runs as root) or a nice limit
# that allows it; without either the renderer is not lowered at all, since a
# last frame drawn at the lowest share could outlast the tests' bound.

render_threads=()
render_restored=

# can_raise_priority: true where a lowered thread can be given priority 0 again.
can_raise_priority() {
  local limit
  [ "$(id -u)" -eq 0 ] && return 0
  limit=$(ulimit -e)
  [ "$limit" = unlimited ] || [ "$limit" -ge 20 ]
}

# lower_render_priority PID: renices the renderer threads of PID and its
# children once they exist (for at most 10 s); false when none appeared
# (a renderer of another kind) or when they could not be raised again.
lower_render_priority() {
  local pid task
  can_raise_priority || return 1
  for _ in $(seq 50); do
    for pid in "$1" $(pgrep -P "$1"); do
      for task in /proc/"$pid"/task/*; do
        [[ $(cat "$task/comm" 2>/dev/null) == llvmpipe-* ]] || continue
        renice -n 10 -p "${task##*/}" >/dev/null 2>&1 && render_threads+=("${task##*/}")
      done
    done
    [ "${#render_threads[@]}" -gt 0 ] && return 0
    sleep 0.2
  done
  return 1
}

# restore_render_priority_near_end SOUND_STARTED: once the sound (started
# at SOUND_STARTED, seconds since 1970) is within 12 s of the show's end,
# gives the lowered threads their priority back, once.
restore_render_priority_near_end() {
  [ -z "$render_restored" ] && [ "${#render_threads[@]}" -gt 0 ] || return 0
  # Whole seconds are close enough here, and the test polls this five times
  # a second: no processes started for it.
  [ $((EPOCHSECONDS - ${1%.*})) -gt 70 ] || return 0
  render_restored=1
  renice -n 0 -p "${render_threads[@]}" >/dev/null 2>&1 || true
}

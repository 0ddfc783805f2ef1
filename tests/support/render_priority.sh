# Sourced by the whole-show tests. A whole show lasts as long as its music
# whatever the frame rate, so its software renderer can take only the
# processor time the other tests leave; its sound must not wait, so only the
# renderer's threads (Mesa's llvmpipe-N) are lowered, not the process.
#
# lower_render_priority PID: renices the renderer threads of PID and its
# children once they exist (for at most 10 s); false when none appeared
# (a renderer of another kind).
lower_render_priority() {
  local pid task lowered=0
  for _ in $(seq 50); do
    for pid in "$1" $(pgrep -P "$1"); do
      for task in /proc/"$pid"/task/*; do
        [[ $(cat "$task/comm" 2>/dev/null) == llvmpipe-* ]] || continue
        renice -n 10 -p "${task##*/}" >/dev/null 2>&1 && lowered=$((lowered + 1))
      done
    done
    [ "$lowered" -gt 0 ] && return 0
    sleep 0.2
  done
  return 1
}

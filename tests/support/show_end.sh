# Sourced by the whole-show tests: when a whole show may end, from what the
# run itself measured rather than from what an idle machine takes.
#
# The clock follows the sound, and the frame loop sees the end only between
# frames. So the show ends (its last frame is swapped) no sooner than the
# show's length after its sound started, and no later than that plus the
# time its stream ran dry (the sound, and the clock with it, stood), plus the
# frame under way when the clock passed the end (at most the longest frame
# of the run), plus the start: the 300 ms before the sound, a null sink's
# first block (a fresh sink plays a new stream after up to 2 s) and the
# 0.2 s between the test's looks at the server, given show_end_allowance.
# The player's exit after its last frame is its own matter: it must come by
# itself, with code 0.
#   judge_show_end FILE PLAYED STARTED ENDED  true when a player that ended
#                                         PLAYED s after its sound started
#                                         (STARTED; ENDED on the monotonic
#                                         clock), with its swaps stamped in
#                                         FILE, ended as the measures allow;
#                                         sets show_end_measures to them
#   show_end_bound STARVED LONGEST_FRAME  prints the latest end, in seconds
#                                         after the sound started
#   longest_frame FILE SINCE              the longest time between buffer
#                                         swaps stamped in FILE (seconds on
#                                         the monotonic clock, one a line)
#                                         from SINCE on
#   last_frame FILE SINCE                 the last swap in FILE, in seconds
#                                         after SINCE
#   frames_beside_sound FILE STARTED ENDED  where the frames lay: the first
#                                         swap after the sound started and
#                                         the last before the player ended
#   monotonic_now                         seconds on that clock, now

# 143 beats at 105 beats a minute (show/show.project).
show_length_seconds=81.7
show_end_allowance=5

# The time the stream ran dry comes from the null sink's log
# (tests/support/null_sink.sh, sourced too).
judge_show_end() {
  local starved longest last bound
  starved=$(starved_seconds)
  longest=$(longest_frame "$1" "$3")
  last=$(last_frame "$1" "$3")
  bound=$(show_end_bound "$starved" "$longest")
  show_end_measures="the last frame $last s after the sound started, at most $bound s with $starved s of the stream run dry and frames up to $longest s; $(frames_beside_sound "$1" "$3" "$4")"
  awk -v p="$2" -v l="$last" -v b="$bound" 'BEGIN { exit !(p >= 81 && l <= b) }'
}

show_end_bound() {
  awk -v l="$show_length_seconds" -v s="$1" -v f="$2" -v a="$show_end_allowance" \
    'BEGIN { printf "%.1f", l + s + f + a }'
}

# The boot-time clock, which is the monotonic one where the machine was not
# suspended: 10 ms resolution, plenty for frames of a second and more.
monotonic_now() {
  local up _
  read -r up _ </proc/uptime
  echo "$up"
}

last_frame() {
  awk -v since="$2" '{ last = $1 } END { printf "%.1f", last - since }' "$1"
}

longest_frame() {
  awk -v since="$2" '
    $1 >= since { if (last != "" && $1 - last > longest) longest = $1 - last; last = $1 }
    $1 < since { last = since }
    END { printf "%.1f", longest }' "$1"
}

frames_beside_sound() {
  awk -v s="$2" -v e="$3" '
    $1 >= s && first == "" { first = $1 }
    $1 >= s && $1 <= e { last = $1 }
    END { printf "first frame %.1f s after the sound started, last %.1f s before the player ended", first - s, e - last }' "$1"
}

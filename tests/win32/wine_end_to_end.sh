#!/usr/bin/env bash
# The Windows player end to end under Wine, driven as a person would. Runs on
# a virtual display of its own so no other test's keys reach it. Every wait is
# bounded; a failure says what was on screen and where its screenshot is.
#   wine_end_to_end.sh CASE PLAYER_EXE WORK_DIR [ARCHIVE]
#   escape     Escape in the dialog ends with code 0 and no player window;
#              Return starts the show in a 1920x1080 window "Zelvane"; Escape
#              ends it with code 0
#   full-show  the whole show as a viewer plays it: the Windows release
#              ARCHIVE unpacked into an empty folder outside the build tree,
#              with PLAYER_EXE standing in for its 32-bit zelvane.exe (this
#              machine cannot run 32-bit code), run there on a 1920x120
#              screen (so a frame is quick on a software renderer) with a
#              PulseAudio null sink as the sound device: Return, then the
#              player plays the whole show and exits by itself with code 0,
#              about 81.7 s after its sound started, and no later than the
#              run's own measures allow (tests/support/show_end.sh; Wine's
#              frame-rate trace tells the frame times). The one full-length
#              run of the Windows player
# Tests that share the Wine prefix hold one CTest lock, so they never overlap.
set -uo pipefail

case_name=$1
player=$2
work=$3
archive=${4:-}
if [ ! -f "$player" ]; then
  echo "SKIP: no Windows build at $player (test.sh builds it)"
  exit 77
fi
player=$(realpath "$player")
work=$(realpath "$work")
source "$(dirname "$0")/../support/null_sink.sh"
source "$(dirname "$0")/../support/render_priority.sh"
source "$(dirname "$0")/../support/show_end.sh"

export WINEPREFIX="$work/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers (they would ask on screen), no desktop menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
shots="$work/win32-$case_name"
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots/result.txt"

# The folder the player runs in, where it finds data/.
run_dir=$work
unpacked=""
screen=1920x1080
if [ "$case_name" = full-show ]; then
  screen=1920x120
  [ -f "$archive" ] || { echo "SKIP: no release archive at $archive (cmake --build build --target release)"; exit 77; }
  source "$(dirname "$0")/../release/unpack_archive.sh"
  unpacked=$(unpack_archive "$archive") || { echo "FAIL: cannot unpack $archive"; exit 1; }
  run_dir=$(archive_folder "$unpacked")
  [ -f "$run_dir/zelvane.exe" ] || { echo "FAIL: the archive holds no zelvane.exe in its folder"; exit 1; }
  cp "$player" "$run_dir/zelvane.exe"
  player=$run_dir/zelvane.exe
fi

# One wineserver per prefix, and its desktop lives on the display of the
# test that started it: a server still ending from an earlier test would
# put this test's windows on a display that is gone.
timeout 60 wineserver -w

xvfb_pid=""
player_pid=""
# Other tests share the prefix: end only what this test started.
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
  # The next test on this prefix waits for this server to end anyway; its
  # desktop leaves cleanly while its display is still there.
  timeout 60 wineserver -w
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  stop_null_sink
  [ -n "$unpacked" ] && rm -rf "$unpacked"
}
trap cleanup EXIT

# A display of our own; Xvfb picks a free number and writes it to fd 3.
display_file="$shots/display"
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
if [ ! -s "$display_file" ]; then
  echo "FAIL: Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(cat "$display_file")"

# A fresh prefix takes a while to set up (test.sh does it before the tests).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  if ! timeout 300 wineboot -i >/dev/null 2>&1; then
    echo "FAIL: wineboot could not set up $WINEPREFIX within 300 s"
    exit 1
  fi
  timeout 60 wineserver -w
fi

player_running() { [ -n "$player_pid" ] && kill -0 "$player_pid" 2>/dev/null; }

on_screen() {
  local shot="$shots/$1.png"
  import -window root "$shot" 2>/dev/null || shot="(no screenshot)"
  echo "On screen: windows named [$(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null |
    sort -u | tr '\n' ',' | sed 's/,$//')]; screenshot $shot"
}

fail() {
  echo "FAIL: $1"
  on_screen "$2"
  if ! player_running; then
    wait "$player_pid"
    echo "The player had ended with code $?; its output:"
    cat "$shots/player.log"
  fi
  exit 1
}

# Waits up to $1 seconds for a visible window whose name matches $2; prints its id.
wait_for_window() {
  local deadline=$((SECONDS + $1)) id
  while [ $SECONDS -lt $deadline ]; do
    id=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    player_running || return 1
    sleep 0.5
  done
  return 1
}

start_player() {
  # The show reads data/ relative to where it runs.
  (cd "$run_dir" && exec wine "$player") >"$shots/player.log" 2>&1 &
  player_pid=$!
  dialog=$(wait_for_window 120 '^Choose!$') ||
    fail "the mode dialog \"Choose!\" did not appear (waited up to 120 s)" no-dialog
}

# Presses $1 in window $2 until the player ends, for at most $3 seconds; then
# checks the exit code. A window named like $4, if given, must never show.
press_until_exit() {
  local deadline=$((SECONDS + $3))
  while player_running && [ $SECONDS -lt $deadline ]; do
    xdotool windowfocus "$2" 2>/dev/null
    xdotool key "$1"
    for _ in $(seq 20); do
      if [ -n "${4:-}" ] && xdotool search --onlyvisible --name "$4" >/dev/null 2>&1; then
        fail "a window matching $4 appeared after $1" unexpected-window
      fi
      player_running || break
      sleep 0.5
    done
  done
  player_running && fail "the player was still running $3 s after $1" still-running
  expect_exit_zero "after $1"
}

# The player has ended: its exit code must be 0 ($1 says when it ended).
expect_exit_zero() {
  local code
  wait "$player_pid"
  code=$?
  player_pid=""
  if [ "$code" -ne 0 ]; then
    echo "FAIL: the player exited with code $code $1; its output:"
    cat "$shots/player.log"
    exit 1
  fi
}

# Return presses the default button "Go!" with the preselected 1920-wide line.
press_return_for_show() {
  window=""
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Return
    window=$(wait_for_window 20 '^Zelvane$') && break
    player_running || break
  done
  [ -n "$window" ] || fail "no window \"Zelvane\" after Return in the dialog" no-player-window
}

case $case_name in
escape)
  # Escape in the dialog cancels: exit code 0 and no player window.
  start_player
  on_screen dialog >/dev/null
  press_until_exit Escape "$dialog" 30 '^Zelvane$'

  start_player
  press_return_for_show
  read -r width height < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}')
  [ "$width" = 1920 ] && [ "$height" = 1080 ] ||
    fail "the window \"Zelvane\" is ${width}x${height}, not the full 1920x1080 screen" small-window
  on_screen player >/dev/null

  # Escape pressed while loading is queued; the show ends when its loop starts.
  press_until_exit Escape "$window" 240
  echo "PASS: Escape in the dialog ends with code 0; dialog, Return, window \"Zelvane\" at 1920x1080, Escape, exit code 0"
  ;;
full-show)
  start_null_sink "$shots/pulse" ||
    { echo "FAIL: no PulseAudio null sink (see $shots/pulse/pulseaudio.log)"; exit 1; }
  # One renderer thread, at a lower priority (tests/support/render_priority.sh).
  export LP_NUM_THREADS=1
  # Wine's frame-rate trace, stamped: a line at the first swap 1.5 s after
  # the one before, so no frame is longer than the time between two lines.
  export WINEDEBUG=-all,+timestamp,trace+fps
  start_player
  press_return_for_show
  lower_render_priority "$player_pid" ||
    echo "note: the renderer keeps its priority (no llvmpipe thread, or no right to raise it again)"
  deadline=$((SECONDS + 600))
  sound_started=""
  while player_running && [ $SECONDS -lt $deadline ]; do
    if [ -z "$sound_started" ] && [ "$(sound_streams)" -gt 0 ]; then
      sound_started=$(date +%s.%N)
      sound_started_mono=$(monotonic_now)
    fi
    [ -n "$sound_started" ] && restore_render_priority_near_end "$sound_started"
    sleep 0.2
  done
  ended=$(date +%s.%N)
  ended_mono=$(monotonic_now)
  player_running && fail "the player was still running 600 s after Return" still-running
  expect_exit_zero "at the end of the show"
  [ -n "$sound_started" ] || { echo "FAIL: the player never played into the null sink"; exit 1; }
  played=$(awk -v a="$sound_started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
  # A clock faster than real time ends early; one that does not follow the
  # sound ends later than what this run's stalls and frames explain.
  grep -a ':trace:fps:' "$shots/player.log" | cut -d: -f1 >"$shots/swap-times"
  [ -s "$shots/swap-times" ] || { echo "FAIL: Wine's frame-rate trace stamped no frame (see $shots/player.log)"; exit 1; }
  judge_show_end "$shots/swap-times" "$played" "$sound_started_mono" "$ended_mono" ||
    { echo "FAIL: the show ended $played s after its sound started: sooner than 81 s, or later than the run's measures explain ($show_end_measures)"; exit 1; }
  echo "PASS: Return, the whole show, exit code 0 by itself $played s after its sound started ($show_end_measures)" |
    tee "$shots/result.txt"
  ;;
*)
  echo "unknown case: $case_name"
  exit 2
  ;;
esac

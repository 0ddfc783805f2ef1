#!/usr/bin/env bash
# The Linux player end to end, driven as a person would: on a virtual display
# of its own (1920 x 1080, no window manager) it reads the dialog, presses
# keys and buttons, looks at screenshots and checks how the player ends.
#
# Usage: player_e2e.sh CASE PLAYER HOLD_LIBRARY CLOSE_TOOL ARTIFACT_DIR DATA_DIR
#   show           dialog texts and preselected mode, Return, the full-screen
#                  window, the loading bar on screen, Escape ends with code 0
#   dialog-escape  Escape in the dialog: code 0, no player window
#   dialog-argh    a click on "Argh.": code 0, no player window
#   dialog-close   the dialog's close box: code 0, no player window
#   window-close   closing the player window ends it at once with code 0
#   escape-while-loading  Escape during loading ends the show once it starts
#   missing-entry  a context too old for the player: the message box naming
#                  the missing GL function, then code 0
#   no-display     a dialog that cannot open: code 0 and one line of error
#   full-show      the whole show as a viewer plays it: the Linux release
#                  archive (given in place of PLAYER) unpacked into an empty
#                  folder outside the build tree, its player run there with
#                  the archive's data and a PulseAudio null sink as the sound
#                  device: Return, then the whole show, and the player exits
#                  by itself with code 0 about 81.7 s after its sound started,
#                  and no later than the run's own measures allow
#                  (tests/support/show_end.sh); ZELVANE_E2E_SWAP_TIMES_LIBRARY
#                  (bench/SwapTimes.cpp) stamps its frames for that.
#                  The one full-length run of the Linux player: the other
#                  cases that need the show to end use a short show
#   silent-show    data/music.ogg and data/glimmora.hgm are named pipes, the
#                  pictures are missing: the player says so, one line per
#                  file named by its absolute path, and plays the whole show
#                  silently to its exit (code 0); it was started from another
#                  folder than its own, which holds data/, and says once to
#                  start it there. PLAYER is a test build with a short show,
#                  whose length in ms ZELVANE_E2E_SHOW_MILLISECONDS gives
#   short-music    the show data of DATA_DIR with data/music.ogg cut short: the
#                  one line on standard error names the file and the time it
#                  covers of the short show, which plays to its end (code 0)
# The whole-show cases use a 1920 x 120 screen, so the picture is 160 x 120
# and a frame is quick on a software renderer.
#
# Every wait is bounded; ZELVANE_E2E_WAIT_SCALE multiplies the bounds on a
# slow machine. A failure says what was on screen and keeps a screenshot.
set -uo pipefail

case_name=$1
player=$2
hold_library=$3
close_tool=$4
artifacts=$5/$case_name
show_data=$6
wait_scale=${ZELVANE_E2E_WAIT_SCALE:-1}
source "$(dirname "$0")/../support/null_sink.sh"
source "$(dirname "$0")/../support/render_priority.sh"
source "$(dirname "$0")/../support/show_end.sh"

rm -rf "$artifacts"
mkdir -p "$artifacts/run"
# The player runs where there is no data/: the show is silent at beat 0.
work=$artifacts/run

xvfb_pid=
player_pid=
unpacked=
cleanup() {
  [ -n "$player_pid" ] && kill -9 "$player_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  stop_null_sink
  [ -n "$unpacked" ] && rm -rf "$unpacked"
}
trap cleanup EXIT

describe_screen() {
  echo "--- player stderr:"
  cat "$artifacts/player.err" 2>/dev/null
  [ -n "${DISPLAY:-}" ] || return 0
  echo "--- windows on screen:"
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x' | grep -v '(has no name)'
  local shot=$artifacts/failure.png
  if import -window root "$shot" 2>/dev/null; then
    echo "--- screenshot: $shot"
    echo "--- text on screen:"
    tesseract "$shot" - 2>/dev/null | grep -v '^\s*$'
  fi
}

fail() {
  echo "FAILED ($case_name): $*" >&2
  describe_screen >&2
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local limit=$(($1 * wait_scale)) what=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "waited ${limit}s for $what"
    sleep 0.2
  done
}

# start_display [SIZE]: 1920x1080 unless given.
start_display() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1920x1080}x24" -nolisten tcp 3>"$artifacts/display" 2>"$artifacts/xvfb.err" &
  xvfb_pid=$!
  wait_until 60 "the virtual display to start" grep -q '^[0-9]' "$artifacts/display"
  export DISPLAY=:$(head -n 1 "$artifacts/display")
}

# start_player [NAME=VALUE...] [COMMAND ARGS...]: starts the player with extra
# environment, through COMMAND (for example nice) where one is given.
start_player() {
  (cd "$work" && exec env NO_AT_BRIDGE=1 "$@" "$player") >"$artifacts/player.out" 2>"$artifacts/player.err" &
  player_pid=$!
}

player_running() {
  local state
  state=$(ps -o stat= -p "$player_pid" 2>/dev/null) && [[ $state != Z* ]]
}

player_ended() { ! player_running; }

# expect_exit_code SECONDS: the player must end within the bound, with code 0.
expect_exit_zero() {
  wait_until "$1" "the player to exit" player_ended
  local code=0
  wait "$player_pid" || code=$?
  player_pid=
  [ "$code" -eq 0 ] || fail "the player exited with code $code instead of 0"
}

# Mapped top-level windows whose title is exactly $1. (xdotool cannot match
# the UTF-8 titles SDL sets, and it ignores case.)
windows_titled() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk -v title="\"$1\":" '$2 == title { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
}

has_window_titled() { [ -n "$(windows_titled "$1")" ]; }

dialog=
dialog_text=
read_dialog() {
  dialog=$(windows_titled 'Choose!' | head -n 1)
  [ -n "$dialog" ] || return 1
  import -window "$dialog" "$artifacts/dialog.png" 2>/dev/null || return 1
  convert "$artifacts/dialog.png" -colorspace Gray -resize 300% "$artifacts/dialog-large.png" || return 1
  tesseract "$artifacts/dialog-large.png" "$artifacts/dialog" tsv >/dev/null 2>&1 || return 1
  dialog_text=$(awk -F'\t' 'NR > 1 && $12 != "" { printf "%s ", $12 }' "$artifacts/dialog.tsv")
  [[ $dialog_text == *"FullHD reccomended(!)"* ]]
}

# The dialog as a person sees it: its title, its advice, the FullHD mode
# already chosen, and both buttons.
expect_dialog() {
  wait_until 90 "the dialog \"Choose!\" saying \"FullHD reccomended(!)\"" read_dialog
  [[ $dialog_text == *"1920 x 1080"* ]] || fail "the dialog does not show 1920 x 1080 chosen; it reads: $dialog_text"
  [[ $dialog_text == *"Go!"* ]] || fail "the dialog has no \"Go!\" button; it reads: $dialog_text"
  [[ $dialog_text == *"Argh."* ]] || fail "the dialog has no \"Argh.\" button; it reads: $dialog_text"
  xdotool windowfocus --sync "$dialog" || fail "the dialog cannot take the keyboard"
}

# Clicks the middle of the word the dialog shows as $1.
click_dialog_word() {
  local box
  box=$(awk -F'\t' -v word="$1" 'NR > 1 && $12 == word { print $7, $8, $9, $10; exit }' "$artifacts/dialog.tsv")
  [ -n "$box" ] || fail "no \"$1\" to click in the dialog; it reads: $dialog_text"
  local left top width height
  read -r left top width height <<<"$box"
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  # The words were read from the dialog enlarged three times.
  xdotool mousemove --sync $((X + (left + width / 2) / 3)) $((Y + (top + height / 2) / 3)) click 1
}

# Cancelling the dialog must end the player before any window of its own.
expect_cancelled() {
  local deadline=$((SECONDS + 60 * wait_scale))
  while player_running; do
    has_window_titled Zelvane && fail "a player window appeared after the dialog was cancelled"
    [ "$SECONDS" -ge "$deadline" ] && fail "waited $((60 * wait_scale))s for the player to exit after the dialog was cancelled"
    sleep 0.1
  done
  expect_exit_zero 5
  has_window_titled Zelvane && fail "a player window is on screen after the player ended"
  return 0
}

player_window=
find_player_window() {
  player_window=$(windows_titled Zelvane | head -n 1)
  [ -n "$player_window" ]
}

expect_full_screen_window() {
  wait_until 120 "a window titled \"Zelvane\"" find_player_window
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$player_window")"
  [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1920,1080" ] ||
    fail "the player window is ${WIDTH}x${HEIGHT} at $X,$Y instead of covering the 1920x1080 screen"
}

# brightness LEFT TOP WIDTH HEIGHT: "darkest brightest" of that part of the
# screenshot, each from 0 (black) to 1 (white).
brightness() {
  convert "$shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info:
}

expect_area() {  # expect_area white|black|line WHAT LEFT TOP WIDTH HEIGHT
  local kind=$1 what=$2 darkest brightest
  shift 2
  read -r darkest brightest <<<"$(brightness "$@")"
  case $kind in
    white) awk -v v="$darkest" 'BEGIN { exit !(v >= 0.9) }' || fail "$what is not white (darkest $darkest at $*); screenshot $shot" ;;
    black) awk -v v="$brightest" 'BEGIN { exit !(v <= 0.1) }' || fail "$what is not black (brightest $brightest at $*); screenshot $shot" ;;
    line) awk -v v="$brightest" 'BEGIN { exit !(v >= 0.9) }' || fail "$what is missing (brightest $brightest at $*); screenshot $shot" ;;
  esac
}

# The loading bar after six of the eleven programs. On this screen one unit
# across is 960 pixels and one unit up is 540: the outline runs from x -0.705
# to 0.705 (columns 283 to 1637) and y 0 to 0.1 (rows 540 up to 486); the
# filled part from x -0.641 to 0 (columns 345 to 960).
expect_loading_bar_half_full() {
  shot=$artifacts/loading-bar.png
  import -window root "$shot" || fail "no screenshot of the loading bar"
  expect_area line "the outline's left edge" 279 505 10 16
  expect_area line "the outline's right edge" 1632 505 10 16
  expect_area line "the outline's top edge" 1300 482 1 8
  expect_area line "the outline's bottom edge" 1300 536 1 8
  expect_area white "the filled part" 360 494 580 40
  expect_area black "the part still to fill" 980 494 640 40
  expect_area black "the screen above the bar" 0 0 1920 470
  expect_area black "the screen below the bar" 0 556 1920 524
  expect_area black "the screen left of the bar" 0 480 270 70
  expect_area black "the screen right of the bar" 1650 480 270 70
}

message_box=
message_title=
find_message_box() {
  local line
  line=$(xwininfo -root -children 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "w?gl[A-Za-z0-9]+":' | head -n 1)
  [ -n "$line" ] || return 1
  message_box=$(awk '{ print $1 }' <<<"$line")
  message_title=$(sed -E 's/^ +0x[0-9a-f]+ "([^"]+)".*/\1/' <<<"$line")
}

# Return in the dialog on a screen too small to read it: its line is the
# only one, and preselected.
start_show_on_small_screen() {
  wait_until 90 "the dialog \"Choose!\"" has_window_titled 'Choose!'
  dialog=$(windows_titled 'Choose!' | head -n 1)
  xdotool windowfocus --sync "$dialog" || fail "the dialog cannot take the keyboard"
  xdotool key Return
  wait_until 120 "a window titled \"Zelvane\"" find_player_window
}

# play_whole_show: waits for the player to end by itself; sets show_seconds
# to the time from the call and sound_seconds to the time since a sound
# stream appeared on the null sink (empty when none did), and
# sound_started_mono to that moment on the monotonic clock.
sound_started_mono=
play_whole_show() {
  local started ended sound_started=
  started=$(date +%s.%N)
  local deadline=$((SECONDS + 600 * wait_scale))
  while player_running; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the player was still playing $((600 * wait_scale)) s after the show began"
    if [ -z "$sound_started" ] && [ -n "$null_sink_pid" ] && [ "$(sound_streams)" -gt 0 ]; then
      sound_started=$(date +%s.%N)
      sound_started_mono=$(monotonic_now)
    fi
    [ -n "$sound_started" ] && restore_render_priority_near_end "$sound_started"
    sleep 0.2
  done
  ended=$(date +%s.%N)
  ended_mono=$(monotonic_now)
  show_seconds=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
  sound_seconds=
  [ -n "$sound_started" ] && sound_seconds=$(awk -v a="$sound_started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
  expect_exit_zero 5
}

# The whole show with its music into a null sink, from $work with $player:
# it must end by itself, with code 0, one show length after its sound started.
play_full_show_with_sound() {
  local swap_library=${ZELVANE_E2E_SWAP_TIMES_LIBRARY:-}
  [ -f "$swap_library" ] ||
    fail "no library to stamp the frames (ZELVANE_E2E_SWAP_TIMES_LIBRARY: \"$swap_library\")"
  start_display 1920x120
  start_null_sink "$artifacts/pulse" || fail "no PulseAudio null sink (see $artifacts/pulse/pulseaudio.log)"
  # One renderer thread, at a lower priority (tests/support/render_priority.sh).
  start_player SDL_AUDIODRIVER=pulseaudio LP_NUM_THREADS=1 \
    LD_PRELOAD="$swap_library" ZELVANE_SWAP_TIMES="$artifacts/swap-times"
  start_show_on_small_screen
  lower_render_priority "$player_pid" ||
    echo "note: the renderer keeps its priority (no llvmpipe thread, or no right to raise it again)"
  play_whole_show
  [ -n "$sound_seconds" ] || fail "the player never played into the null sink"
  # A faster clock ends early; a clock that does not follow the sound ends
  # later than what this run's stalls and frames explain
  # (tests/support/show_end.sh).
  judge_show_end "$artifacts/swap-times" "$sound_seconds" "$sound_started_mono" "$ended_mono" ||
    fail "the show ended $sound_seconds s after its sound started: sooner than 81 s, or later than the run's measures explain ($show_end_measures)"
  echo "the show ended by itself $sound_seconds s after its sound started ($show_end_measures)"
}

# expect_line PATTERN: exactly one line of the player's standard error matches.
expect_line() {
  local count
  count=$(grep -c -- "$1" "$artifacts/player.err")
  [ "$count" -eq 1 ] || fail "expected one line matching \"$1\" on standard error, got $count"
}

hold_dir=$artifacts/hold
held() { [ -e "$hold_dir/held" ]; }

case $case_name in
  show)
    start_display
    mkdir -p "$hold_dir"
    # Swap 1 is the black frame; swaps 2 to 12 show the bar after programs 0 to 10.
    start_player LD_PRELOAD="$hold_library" ZELVANE_E2E_HOLD_SWAP=7 ZELVANE_E2E_HOLD_DIR="$hold_dir"
    expect_dialog
    xdotool key Return
    expect_full_screen_window
    wait_until 600 "the loading bar after the sixth program" held
    expect_loading_bar_half_full
    touch "$hold_dir/release"
    xdotool windowfocus --sync "$player_window" || fail "the player window cannot take the keyboard"
    xdotool key space a Return F4 q
    sleep 3
    player_running || fail "the player ended on a key other than Escape"
    xdotool key Escape
    expect_exit_zero 600
    ;;
  escape-while-loading)
    start_display
    mkdir -p "$hold_dir"
    start_player LD_PRELOAD="$hold_library" ZELVANE_E2E_HOLD_SWAP=4 ZELVANE_E2E_HOLD_DIR="$hold_dir"
    expect_dialog
    xdotool key Return
    expect_full_screen_window
    wait_until 600 "the loading bar after the third program" held
    xdotool windowfocus --sync "$player_window" || fail "the player window cannot take the keyboard"
    xdotool key Escape
    touch "$hold_dir/release"
    expect_exit_zero 600
    ;;
  missing-entry)
    start_display
    # Mesa then reports OpenGL 3.0, which lacks names the player resolves.
    start_player MESA_GL_VERSION_OVERRIDE=3.0
    expect_dialog
    xdotool key Return
    wait_until 120 "a message box titled with a GL function name" find_message_box
    import -window "$message_box" "$artifacts/message-box.png" 2>/dev/null
    message=$(convert "$artifacts/message-box.png" -colorspace Gray -resize 300% png:- | tesseract - - 2>/dev/null)
    # The box's small bitmap font makes its full stop look like a comma to the OCR.
    [[ $message =~ "OpenGL function pointer unavailable"[.,] ]] ||
      fail "the message box titled $message_title does not say \"OpenGL function pointer unavailable.\"; it reads: $message"
    xdotool windowfocus --sync "$message_box" || fail "the message box cannot take the keyboard"
    xdotool key Return
    expect_exit_zero 60
    ;;
  dialog-escape)
    start_display
    start_player
    expect_dialog
    xdotool key Escape
    expect_cancelled
    ;;
  dialog-argh)
    start_display
    start_player
    expect_dialog
    click_dialog_word Argh.
    expect_cancelled
    ;;
  dialog-close)
    start_display
    start_player
    expect_dialog
    "$close_tool" "$dialog" || fail "could not ask the dialog to close"
    expect_cancelled
    ;;
  window-close)
    start_display
    start_player
    expect_dialog
    xdotool key Return
    expect_full_screen_window
    "$close_tool" "$player_window" || fail "could not ask the player window to close"
    # Loading goes on until the frame loop reads the request, then the
    # process ends without waiting for anything.
    expect_exit_zero 600
    ;;
  no-display)
    unset DISPLAY WAYLAND_DISPLAY
    start_player
    expect_exit_zero 60
    lines=$(grep -c '' "$artifacts/player.err")
    [ "$lines" -eq 1 ] || fail "expected one line on standard error, got $lines"
    grep -q 'dialog' "$artifacts/player.err" || fail "the error line does not mention the dialog"
    ;;
  full-show)
    [ -f "$player" ] || { echo "SKIP: no release archive at $player (cmake --build build --target release)"; exit 77; }
    source "$(dirname "$0")/../release/unpack_archive.sh"
    unpacked=$(unpack_archive "$player") || fail "cannot unpack $player"
    work=$(archive_folder "$unpacked")
    player=$work/zelvane
    [ -x "$player" ] || fail "the archive holds no executable zelvane in its folder: $(ls "$work")"
    play_full_show_with_sound
    ;;
  silent-show)
    mkdir -p "$work/data"
    mkfifo "$work/data/music.ogg" "$work/data/glimmora.hgm"
    # A copy of the player in a folder of its own that holds data/.
    mkdir -p "$artifacts/home/data"
    cp "$player" "$artifacts/home/"
    player=$artifacts/home/$(basename "$player")
    start_display 1920x120
    # The player given is a test build whose show is cut short; loading ends
    # before the show, so the whole show still takes at least its length.
    length=$(awk -v ms="$ZELVANE_E2E_SHOW_MILLISECONDS" 'BEGIN { printf "%.1f", ms / 1000 }')
    start_player LP_NUM_THREADS=1
    start_show_on_small_screen
    play_whole_show
    awk -v p="$show_seconds" -v l="$length" 'BEGIN { exit !(p >= l) }' ||
      fail "the silent show ended $show_seconds s after its window appeared, before its $length s"
    data=$(realpath "$work")/data
    expect_line "cannot use $data/music.ogg: not a regular file; the show plays silently"
    expect_line "cannot use $data/glimmora.hgm: not a regular file"
    for picture in titlecard demoscener capitalcity education democrity cutmarker endcard; do
      expect_line "cannot use $data/$picture.png: No such file or directory"
    done
    expect_line "the player reads data/ in the folder it is started from, $(realpath "$work"); start it from its own folder, $(realpath "$artifacts/home")\$"
    lines=$(grep -c '' "$artifacts/player.err")
    [ "$lines" -eq 10 ] || fail "expected 10 lines on standard error, one per data file and the advice, got $lines"
    echo "the silent show ended by itself $show_seconds s after its window appeared"
    ;;
  short-music)
    [ -f "$show_data/music.ogg" ] || { echo "SKIP: no show data in $show_data (build show_data)"; exit 77; }
    cp -r "$show_data" "$work/data"
    # About 2.4 s of the show's music, as a download cut short leaves it.
    head -c 40000 "$show_data/music.ogg" >"$work/data/music.ogg"
    # What it covers, told by another decoder: samples at 44100 a second.
    covered=$(oggdec -Q -R -o - "$work/data/music.ogg" | wc -c |
              awk -v c="$(ogginfo "$work/data/music.ogg" | awk '/Channels:/ { print $2 }')" '{ printf "%.1f", $1 / 2 / c / 44100 }')
    show=$(awk -v ms="$ZELVANE_E2E_SHOW_MILLISECONDS" 'BEGIN { printf "%.1f", ms / 1000 }')
    start_display 1920x120
    start_null_sink "$artifacts/pulse" || fail "no PulseAudio null sink (see $artifacts/pulse/pulseaudio.log)"
    start_player LP_NUM_THREADS=1 SDL_AUDIODRIVER=pulseaudio
    start_show_on_small_screen
    play_whole_show
    expect_line "^Zelvane: $(realpath "$work")/data/music.ogg covers [0-9.]* s of the $show s show; the rest plays silently\$"
    lines=$(grep -c '' "$artifacts/player.err")
    [ "$lines" -eq 1 ] || fail "expected one line on standard error, got $lines"
    # The two decoders may stop a fraction of a page apart in the cut file.
    said=$(sed -n 's/.* covers \([0-9.]*\) s of .*/\1/p' "$artifacts/player.err")
    awk -v a="$said" -v b="$covered" 'BEGIN { d = a - b; exit !(d >= -0.15 && d <= 0.15) }' ||
      fail "the player says the music covers $said s; oggdec decodes $covered s of it"
    ;;
  *)
    echo "unknown case: $case_name" >&2
    exit 2
    ;;
esac
echo "passed: $case_name"

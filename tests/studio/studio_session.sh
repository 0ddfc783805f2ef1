# Sourced by the studio's scripted tests: a working copy of the show, a
# virtual display of the test's own, the studio's window on it, keys sent to
# it, and failures that show what the studio said. The sourcing script sets
# $artifacts, sends the studio's output to $artifacts/out and $artifacts/err,
# and keeps its process id in $pid.

fail() {
  echo "FAIL: $*"
  echo "--- studio stdout"; cat "$artifacts/out" 2>/dev/null
  echo "--- studio stderr"; grep -v '^ALSA' "$artifacts/err" 2>/dev/null
  exit 1
}

# A fresh $artifacts/work holding a copy of the show source and the shaders
# of SOURCE_DIR, for the test to edit, and an empty data folder.
copy_show() {
  rm -rf "$artifacts"
  mkdir -p "$artifacts/work/data"
  cp "$1/show/show.project" "$artifacts/work/"
  cp -r "$1/shaders" "$artifacts/work/shaders"
}

# An X server of WIDTHxHEIGHT on a display number it picks itself, so tests
# running side by side do not meet; it and the studio end with the script.
start_display() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1}x24" -nolisten tcp 3>"$artifacts/display" 2>"$artifacts/xvfb.err" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$artifacts/display" ] && break; sleep 0.1; done
  [ -s "$artifacts/display" ] || fail "no virtual display within 10 s: $(cat "$artifacts/xvfb.err")"
  export DISPLAY=:$(head -n 1 "$artifacts/display")
}

# Waits at most SECONDS for the studio's window and keeps its id in $window.
find_window() {
  window=$(timeout "$1" xdotool search --sync --name "^Zelvane studio$" | head -n 1)
  [ -n "$window" ] || fail "no studio window within $1 s"
}

key() {
  xdotool windowfocus --sync "$window" && xdotool key "$@" || fail "keys $* not delivered"
}

# Escape ends the studio, with exit code 0, within 30 s.
quit_studio() {
  key Escape
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Escape did not end the studio within 30 s"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "the studio exited with code $code"
}

#!/usr/bin/env bash
# zelvane-studio as a user drives it, on a virtual display of its own: the
# command line's outcomes, every transport key, a live reload of a saved value
# (the time from the save to the new frame is printed), a broken save named by
# file and line, and Escape ending it with code 0.
#   studio_keys.sh STUDIO SOURCE_DIR ARTIFACTS
set -u
studio=$1
source_dir=$2
artifacts=$3
source "$(dirname "$0")/studio_session.sh"
copy_show "$source_dir"

# The command line alone.
"$studio" --help >"$artifacts/help" 2>&1 || fail "--help exits non-zero"
grep -q "Space" "$artifacts/help" && grep -q "PgDn" "$artifacts/help" || fail "--help does not list the keys"
"$studio" --scale 2 >"$artifacts/bad" 2>&1
[ $? -eq 2 ] || fail "a bad argument does not exit with code 2"
[ "$(wc -l <"$artifacts/bad")" -eq 1 ] && grep -q '^zelvane-studio: --scale' "$artifacts/bad" ||
  fail "a bad argument does not give one line: $(cat "$artifacts/bad")"
DISPLAY=:4999 "$studio" --root "$artifacts/work" "$artifacts/work/show.project" >/dev/null 2>"$artifacts/nodisplay"
[ $? -eq 1 ] || fail "without a display the studio does not exit with code 1"
grep -q '^zelvane-studio: ' "$artifacts/nodisplay" || fail "without a display there is no error line"

start_display 1280x1024

cd "$artifacts/work"
"$studio" --scale 0.125 --paused --beat 50 --size 320x240 --shaders shaders show.project >"$artifacts/out" \
  2>"$artifacts/err" &
pid=$!
find_window 60
for name in space Right Left Up Down Next Prior Home i Right o l period comma 2 3 Tab Tab h F1 space; do
  key "$name"
  kill -0 "$pid" 2>/dev/null || fail "the studio ended on key $name"
done

# A saved value: the new frame is reported with the time since the save.
sed -i 's/in cg_global_gain float .*/in cg_global_gain float 0.5 0.5 0.5/' show.project
for _ in $(seq 600); do grep -q "show.project reloaded; new frame" "$artifacts/out" && break; sleep 0.1; done
grep "show.project reloaded; new frame" "$artifacts/out" || fail "no reload within 60 s of the save"

# A broken save: named by file and line, and the studio carries on.
line=$(grep -n "in cg_global_gain" show.project | head -n 1 | cut -d: -f1)
sed -i 's/in cg_global_gain float 0.5 0.5 0.5/in cg_global_gain float 0.5 0.5 half/' show.project
for _ in $(seq 600); do grep -q "show.project:$line: " "$artifacts/err" && break; sleep 0.1; done
grep -q "^zelvane-studio: show.project:$line: " "$artifacts/err" || fail "the broken save is not named by file and line"
kill -0 "$pid" 2>/dev/null || fail "the studio ended on a broken save"
import -window "$window" "$artifacts/studio.png" 2>/dev/null || true

quit_studio
echo "PASS"

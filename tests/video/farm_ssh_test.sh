#!/usr/bin/env bash
# The farm over SSH, to this machine through a private SSH server on the
# loopback address (its keys and settings in the scratch folder), with the
# stand-in capture tool (farm_fixture.sh): the video and the PNGs come back
# whole, and the login's home holds nothing of the run afterwards.
#   farm_ssh_test.sh FARM_SCRIPT
source "$(dirname "$0")/farm_fixture.sh"
for tool in /usr/sbin/sshd ssh ssh-keygen rsync xvfb-run; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
farm_fixture "$1"
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

keys=$work/ssh
mkdir -m 700 "$keys"
ssh-keygen -q -t ed25519 -N '' -f "$keys/host" && ssh-keygen -q -t ed25519 -N '' -f "$keys/user" ||
  fail "cannot make keys"
cp "$keys/user.pub" "$keys/authorized_keys"
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
[ -d "$home" ] || { echo "SKIP: $user has no home folder"; exit 77; }
started=""
for attempt in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 20000))
  cat >"$keys/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $keys/host
AuthorizedKeysFile $keys/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
PidFile none
EOF
  mkdir -p /run/sshd 2>/dev/null
  /usr/sbin/sshd -D -f "$keys/sshd_config" -E "$keys/sshd.log" &
  server=$!
  cat >"$keys/ssh_config" <<EOF
Host 127.0.0.1
  Port $port
  User $user
  IdentityFile $keys/user
  IdentitiesOnly yes
  UserKnownHostsFile /dev/null
  StrictHostKeyChecking no
  LogLevel ERROR
  BatchMode yes
EOF
  for wait in 1 2 3 4 5 6 7 8 9 10; do
    ssh -F "$keys/ssh_config" 127.0.0.1 true 2>/dev/null && { started=yes; break 2; }
    kill -0 "$server" 2>/dev/null || break
    sleep 0.5
  done
  kill "$server" 2>/dev/null
  server=""
done
[ -n "$started" ] || { echo "SKIP: no SSH server could be started here: $(tail -n 2 "$keys/sshd.log")"; exit 77; }
export PARALLEL_SSH="ssh -F $keys/ssh_config"
echo "2/$user@127.0.0.1" >"$work/machines"

# What of the farm's kind was in the home before: the run may add nothing.
leftovers() { (cd "$home" && ls -A | grep -E '^(zelvane-video-|chunk_)' | sort | tr '\n' ' '); }
before=$(leftovers)
run_farm --out remote.mp4 --chunks 3 --sshloginfile machines || fail "the video over SSH: $(cat "$work/farm.log")"
[ "$(frames_of "$work/remote.mp4")" = 12 ] || fail "the video made over SSH does not hold 12 frames"
run_farm --out remote-frames --chunks 3 --sshloginfile machines || fail "the PNGs over SSH: $(cat "$work/farm.log")"
[ "$(ls "$work/remote-frames" | wc -l)" = 12 ] || fail "the PNG folder holds: $(listing "$work/remote-frames")"
[ "$(rendered)" = 6 ] || fail "$(rendered) chunks were rendered, not 6"
[ "$(leftovers)" = "$before" ] || fail "the run left in $home: $(leftovers) (before: $before)"
[ ! -e "$work/remote.chunks" ] && [ ! -e "$work/remote-frames.chunks" ] || fail "a work folder is left"

# A chunk that fails there: what came back is kept here, nothing stays there.
echo 4 >"$work/fail-at"
run_farm --out failed.mp4 --chunks 3 --sshloginfile machines && fail "a failing chunk over SSH gave success"
[[ $(tail -n 1 "$work/farm.log") == *"a chunk failed (zelvane-capture: the stand-in fails here)"* ]] ||
  fail "a failing chunk over SSH: $(cat "$work/farm.log")"
[ "$(leftovers)" = "$before" ] || fail "the failed run left in $home: $(leftovers)"
echo "PASS"

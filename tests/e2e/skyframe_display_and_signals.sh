#!/usr/bin/env bash
# The real game where things go wrong around it, each on an X server of its own:
# - the X server dies under the running game: it ends at once (in milliseconds; the limit
#   below is ten seconds, for a heavily loaded machine), with exit value 1 and one line naming the
#   cause, where it used to spin for ever;
# - there is no display at all: it says so at once and ends with 1, never running unseen;
# - a message box is up (the data folder named is missing): SIGTERM and SIGINT end the game
#   at once, SIGKILL too, and no process of the box outlives it.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert

fail() { echo "e2e: $*" >&2; exit 1; }
since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

# A fresh X server for each case.
start_x() { start_xvfb "$work" || fail "no X server"; }
stop_x() { stop_xvfb KILL; }

# Waits up to ten seconds for a window of that name: a message box, which runs in a process of
# its own and which xdotool misses.
wait_for_window() {
  for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null | grep -q "^ *0x[0-9a-f]* \"$1\":" && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to the given milliseconds for the game to end; sets status (empty: still running).
wait_for_end() {
  local limit=$1 from
  from=$(date +%s%N)
  status=
  while [ "$(since "$from")" -lt "$limit" ]; do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      set +e; wait "$game_pid"; status=$?; set -e
      took=$(since "$from")
      game_pid=
      return
    fi
    sleep 0.02
  done
}

export SDL_AUDIODRIVER=dummy
# Under LeakSanitizer a leak ends the game with 23, which no other ending gives.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=23"
unset SDL_VIDEODRIVER
cd "$work"

# 1. The X server dies while the game runs.
start_x
"$game" 2>"$work/lost.log" &
game_pid=$!
game_window "$game_pid" >/dev/null || fail "no window: $(cat lost.log)"
stop_x
wait_for_end 10000
[ -n "$status" ] || fail "still running 10 s after the X server died"
[ "$status" -eq 1 ] || fail "exit value $status after the X server died, not 1: $(cat lost.log)"
grep -qx "skyframe: lost the connection to the display" lost.log ||
  fail "no line naming the lost display: $(cat lost.log)"
echo "e2e: a lost display ends the game with 1 after $took ms"

# 2. No display at all.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$game" 2>"$work/none.log"
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit value $status without a display, not 1: $(cat none.log)"
grep -q "^skyframe: no display to open a window on (.*)$" none.log ||
  fail "no line saying there is no display: $(cat none.log)"
echo "e2e: no display ends the game with 1"

# 3. Signals while a message box is up. The box runs in a process of its own.
start_x
for signal in TERM INT KILL; do
  "$game" --data "$work/no-such-data" 2>"$work/box.log" &
  game_pid=$!
  wait_for_window skyframe || fail "no message box: $(cat box.log)$(x_server_state)"
  # The box is up once the game has said why on standard error.
  for _ in $(seq 100); do [ -s box.log ] && break; sleep 0.05; done
  children=$(pgrep -P "$game_pid" || true)
  kill -s "$signal" "$game_pid"
  wait_for_end 10000
  [ -n "$status" ] || fail "still running 10 s after SIG$signal during a message box"
  sleep 0.2
  # A dead child may wait as a zombie for whoever adopted it to reap it.
  for child in $children; do
    state=$(ps -o stat= -p "$child" || true)
    [ -z "$state" ] || [[ "$state" == Z* ]] || fail "the box's process $child outlived SIG$signal"
  done
  echo "e2e: SIG$signal during a message box ends the game ($status) after $took ms, and its box"
done
echo "e2e: passed"

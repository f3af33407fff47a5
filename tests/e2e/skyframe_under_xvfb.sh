#!/usr/bin/env bash
# The real game on a virtual X display with SDL's dummy sound driver: started from a folder
# without data, it shows a frame within five seconds (a loaded machine is slow to start it),
# ends with exit value 0 shortly after Escape, and leaves no process behind. A message box
# would wait for a click that never comes, so every step has a time limit.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert cmp

fail() { echo "e2e: $*" >&2; exit 1; }

start_xvfb "$work" -wr || fail "no virtual display"
export SDL_AUDIODRIVER=dummy
# Under LeakSanitizer a leak ends the game with 23, which no other ending gives.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}exitcode=23"
export XDG_CONFIG_HOME="$work/config" # never the settings of whoever runs the tests
unset SDL_VIDEODRIVER

# The bare screen, white (-wr), before the game draws anything on it: a window that is mapped
# but never drawn shows the same.
xwd -root -silent >"$work/before.xwd"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
started=$(date +%s%N)
"$game" >"$work/game.log" 2>&1 &
game_pid=$!

# A frame: the screen no longer shows what it showed before the game started.
since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
shown=
while [ "$(since "$started")" -lt 5000 ]; do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended at start-up: $(cat "$work/game.log")"
  xwd -root -silent >"$work/now.xwd"
  if ! cmp -s "$work/before.xwd" "$work/now.xwd"; then shown=$(since "$started"); break; fi
  sleep 0.05
done
[ -n "$shown" ] || fail "no frame on the screen within five seconds: $(cat "$work/game.log")"
echo "e2e: first frame on the screen after ${shown} ms"
window=$(game_window "$game_pid") || fail "no window: $(cat "$work/game.log")"

x_do focus "$window" windowfocus --sync "$window" || exit 1
sleep 0.3 # a few ticks of the title
escaped=$(date +%s%N)
quit_with_escape "$window" "$game_pid"
status=$quit_status
[ -n "$status" ] || fail "still running $QUIT_SECONDS s after Escape: $(cat "$work/game.log")"
game_pid=
echo "e2e: ended with $status after $(since "$escaped") ms"
[ "$status" -eq 0 ] || fail "exit value $status, not 0: $(cat "$work/game.log")"
left=$(pgrep -f -x "$game" || true)
[ -z "$left" ] || fail "processes left behind: $left"
echo "e2e: passed"

#!/usr/bin/env bash
# The replay viewer keeps the last frame of a replay that ran to its end on the screen until a
# key is pressed, so a replay to game clear shows GAME CLEAR; then it ends with exit value 0.
# viewer_holds_last_frame.sh SKYFRAME_SIM DATA_DIR
set -euo pipefail
sim=$1 data=$2
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert
fail() { echo "viewer: $*" >&2; exit 1; }
start_xvfb "$work" || fail "no virtual display"

printf '10 -\n' >"$work/keys"
"$sim" --window --data "$data" --input "$work/keys" 2>"$work/err" &
game_pid=$!
window=$(game_window "$game_pid" skyframe-sim) || fail "$(cat "$work/err")"
x_do focus "$window" windowfocus --sync "$window"
# The viewer says when the run is over; its frame must then stand still.
for _ in $(seq 200); do grep -q "press a key to close the window" "$work/err" && break; sleep 0.05; done
grep -q "press a key to close the window" "$work/err" || fail "said: $(cat "$work/err")"
kill -0 "$game_pid" 2>/dev/null || fail "closed at the end of the run"
xwd -id "$window" -silent >"$work/a.xwd"
sleep 0.3
xwd -id "$window" -silent >"$work/b.xwd"
cmp -s "$work/a.xwd" "$work/b.xwd" || fail "the frame changed after the run ended"
quit_with_key space "$window" "$game_pid"
[ -n "$quit_status" ] || fail "still open 5 s after a key"
game_pid=
[ "$quit_status" -eq 0 ] || fail "exit value $quit_status"

#!/bin/sh
# The replay viewer keeps the last frame of a replay that ran to its end on the screen until a
# key is pressed, so a replay to game clear shows GAME CLEAR; then it ends with exit value 0.
# Run under xvfb-run: viewer_holds_last_frame.sh SKYFRAME_SIM DATA_DIR
set -eu
sim=$1 data=$2
work=$(mktemp -d)
viewer=
trap '[ -n "$viewer" ] && kill "$viewer" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "viewer: $*" >&2; exit 1; }

printf '10 -\n' >"$work/keys"
"$sim" --window --data "$data" --input "$work/keys" 2>"$work/err" &
viewer=$!
window=$(xdotool search --sync --onlyvisible --name '^skyframe-sim$' | head -n 1)
xdotool windowfocus --sync "$window"
# Ten ticks are half a second; a second later the run is long over.
sleep 1.5
kill -0 "$viewer" 2>/dev/null || fail "closed at the end of the run"
xwd -id "$window" -silent >"$work/a.xwd"
sleep 0.3
xwd -id "$window" -silent >"$work/b.xwd"
cmp -s "$work/a.xwd" "$work/b.xwd" || fail "the frame changed after the run ended"
grep -q "press a key to close the window" "$work/err" || fail "said: $(cat "$work/err")"
xdotool key --window "$window" space
for _ in $(seq 40); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.05; done
kill -0 "$viewer" 2>/dev/null && fail "still open 2 s after a key"
set +e
wait "$viewer"
status=$?
set -e
viewer=
[ "$status" -eq 0 ] || fail "exit value $status"

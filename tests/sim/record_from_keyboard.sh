#!/bin/sh
# Plays a few keys into the replay viewer's window with xdotool while it records, then replays
# the recorded script headless: the two traces must be the same, line for line.
# Run under xvfb-run: record_from_keyboard.sh SKYFRAME_SIM DATA_DIR STAGE_DIR
set -eu
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
ln -s "$2/bmp" "$work/data/bmp"
ln -s "$2/sound" "$work/data/sound"
ln -s "$3" "$work/data/stage"

"$sim" --window --data "$work/data" --record "$work/keys" --trace "$work/window.jsonl" \
    --ticks 600 &
viewer=$!
window=$(xdotool search --sync --onlyvisible --name '^skyframe-sim$' | head -n 1)
# Without a window manager the window gets the keyboard only when told to.
xdotool windowfocus --sync "$window"
# Keys pressed before the viewer's first tick would be lost: wait for its first state.
for _ in $(seq 100); do [ -s "$work/window.jsonl" ] && break; sleep 0.05; done
sleep 0.3
xdotool keydown space; sleep 0.3; xdotool keyup space
sleep 0.5
xdotool keydown Up; sleep 0.4; xdotool keyup Up
sleep 0.3
xdotool key Escape
wait "$viewer"

cat "$work/keys"
grep -q ' S$' "$work/keys" || { echo "no Space recorded"; exit 1; }
grep -q ' U$' "$work/keys" || { echo "no Up recorded"; exit 1; }
[ "$(tail -n 1 "$work/keys")" = "1 E" ] || { echo "the recording does not end with Escape"; exit 1; }
"$sim" --data "$work/data" --input "$work/keys" --trace "$work/replay.jsonl"
cmp "$work/window.jsonl" "$work/replay.jsonl"

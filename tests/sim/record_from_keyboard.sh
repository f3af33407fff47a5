#!/usr/bin/env bash
# Plays a few keys into the replay viewer's window with xdotool while it records, then replays
# the recorded script headless: the two traces must be the same, line for line.
# record_from_keyboard.sh SKYFRAME_SIM DATA_DIR STAGE_DIR
set -euo pipefail
sim=$1
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert
fail() { echo "record: $*" >&2; exit 1; }
start_xvfb "$work" || fail "no virtual display"
mkdir "$work/data"
ln -s "$2/bmp" "$work/data/bmp"
ln -s "$2/sound" "$work/data/sound"
ln -s "$3" "$work/data/stage"

"$sim" --window --data "$work/data" --record "$work/keys" --trace "$work/window.jsonl" \
    --ticks 600 2>"$work/err" &
game_pid=$!
window=$(game_window "$game_pid" skyframe-sim) || fail "$(cat "$work/err")"
# Without a window manager the window gets the keyboard only when told to.
x_do focus "$window" windowfocus --sync "$window"
# Keys pressed before the viewer's first tick would be lost: wait for its first state.
for _ in $(seq 200); do [ -s "$work/window.jsonl" ] && break; sleep 0.05; done
[ -s "$work/window.jsonl" ] || fail "no tick in ten seconds"
sleep 0.3
x_do Space "$window" keydown --window "$window" space sleep 0.3 keyup --window "$window" space
sleep 0.5
x_do Up "$window" keydown --window "$window" Up sleep 0.4 keyup --window "$window" Up
sleep 0.3
x_do Escape "$window" key --window "$window" Escape
wait "$game_pid"
game_pid=

cat "$work/keys"
grep -q ' S$' "$work/keys" || fail "no Space recorded"
grep -q ' U$' "$work/keys" || fail "no Up recorded"
[ "$(tail -n 1 "$work/keys")" = "1 E" ] || fail "the recording does not end with Escape"
"$sim" --data "$work/data" --input "$work/keys" --trace "$work/replay.jsonl"
cmp "$work/window.jsonl" "$work/replay.jsonl"

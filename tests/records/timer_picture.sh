#!/bin/sh
# The README's picture of the timer: stage 1 cleared once by its proof, then the same proof
# again with the timer drawn into the frames, 4.35 s into play with the best of 6.65 s below.
# And the splits: stage 1's best set by a human-paced run, then the proof's clear a tick after its
# goal, 2.05 s ahead of that best, at the solver's line (docs/screenshot-splits.png).
# Fails unless the simulator draws both pictures byte for byte; with --write as the fourth
# argument it writes them instead.
# Usage: timer_picture.sh SKYFRAME-SIM DATA_DIR SOURCE_DIR [--write]
set -eu
sim=$1 data=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
proof="$data/replays/stage01.keys"
"$sim" --records "$work/records" --start-stage 1 --input "$proof" --until stage_clear
"$sim" --records "$work/records" --start-stage 1 --input "$proof" --ticks 250 --timer \
    --frame "$work/timer.png"
"$sim" --records "$work/splits" --start-stage 1 --input "$data/replays/human/stage01-seed1.keys" \
    --until stage_clear
"$sim" --records "$work/splits" --start-stage 1 --input "$proof" --ticks 305 --timer \
    --frame "$work/splits.png"
if [ "${4:-}" = --write ]; then
    cp "$work/timer.png" "$source/docs/screenshot-timer.png"
    cp "$work/splits.png" "$source/docs/screenshot-splits.png"
    exit 0
fi
cmp "$work/timer.png" "$source/docs/screenshot-timer.png" ||
    { echo "FAIL: the timer's picture is not docs/screenshot-timer.png" >&2; exit 1; }
cmp "$work/splits.png" "$source/docs/screenshot-splits.png" ||
    { echo "FAIL: the splits' picture is not docs/screenshot-splits.png" >&2; exit 1; }
# Without --timer the frame is the game's own.
"$sim" --records "$work/records" --start-stage 1 --input "$proof" --ticks 250 \
    --frame "$work/plain.png"
"$sim" --start-stage 1 --input "$proof" --ticks 250 --frame "$work/game.png"
cmp "$work/plain.png" "$work/game.png" || { echo "FAIL: --records changed the frame" >&2; exit 1; }
echo "timer picture: ok"

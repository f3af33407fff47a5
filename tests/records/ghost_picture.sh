#!/bin/sh
# The README's picture of the ghost: stage 1 cleared once by its proof, then a human-paced run
# of it racing that best, with the keys shown, 57 ticks into play, the ghost ahead of the live
# balloon. Fails unless the simulator draws docs/screenshot-ghost.png byte for byte; with
# --write as the fourth argument it writes the picture instead.
# Usage: ghost_picture.sh SKYFRAME-SIM DATA_DIR SOURCE_DIR [--write]
set -eu
sim=$1 data=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sim" --records "$work/records" --start-stage 1 --input "$data/replays/stage01.keys" \
    --until stage_clear
"$sim" --records "$work/records" --start-stage 1 --input "$data/replays/human/stage01-seed2.keys" \
    --ticks 220 --ghost best --show-keys --frame "$work/ghost.png"
if [ "${4:-}" = --write ]; then
    cp "$work/ghost.png" "$source/docs/screenshot-ghost.png"
    exit 0
fi
cmp "$work/ghost.png" "$source/docs/screenshot-ghost.png" ||
    { echo "FAIL: the ghost's picture is not docs/screenshot-ghost.png" >&2; exit 1; }
echo "ghost picture: ok"

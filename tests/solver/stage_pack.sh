#!/bin/sh
# The solver on a pack of stages (--stages DIR) in place of the data's: a pack of one stage, the
# fixture's stage with a wall to climb over. --all proves that one stage only, its proof's
# replay line names the pack and ends at game clear (the pack's last stage is the game's last),
# and the simulator replays it so before it is kept; --full-game goes to the pack's last stage;
# a stage past it is refused as a bad argument.
# Usage: stage_pack.sh SKYFRAME_SOLVE FIXTURE_DATA
set -u
solve=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "solver pack: $*" >&2; exit 1; }
mkdir "$work/pack"
cp "$data/stage/stage01.std" "$work/pack/"
cd "$work"

"$solve" --data "$data" --stages pack --all --out out --improve 0 >out.txt 2>err.txt ||
  fail "--all on a pack of one: $(cat out.txt err.txt)"
[ "$(grep -c . out.txt)" -eq 1 ] && grep -q "^stage 01: cleared in " out.txt ||
  fail "--all on a pack of one printed: $(cat out.txt)"
grep -qx "# Replay: skyframe-sim --stages pack --start-stage 1 --input stage01.keys --until game_clear" \
  out/stage01.keys || fail "the proof's replay line: $(head -n 5 out/stage01.keys)"

"$solve" --data "$data" --stages pack --full-game --out out >out.txt 2>err.txt ||
  fail "--full-game on a pack of one: $(cat out.txt err.txt)"
grep -q "^full game: cleared on tick [0-9]* from the title" out.txt ||
  fail "--full-game on a pack of one printed: $(cat out.txt)"

"$solve" --data "$data" --stages pack --stage 2 --out out >out.txt 2>err.txt
status=$?
[ "$status" -eq 2 ] && [ "$(cat err.txt)" = "skyframe-solve: there are 1 stages in pack, no stage 2" ] ||
  fail "--stage 2 of a pack of one: exit value $status, said $(cat err.txt)"
echo "solver pack: ok"

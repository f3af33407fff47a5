#!/bin/sh
# The committed medals are what the committed runs give: skyframe-solve --medals, on the game's
# own stages and on the expert pack, writes the medals.txt that stands beside their proofs, byte
# for byte. And a changed run changes them: the expert pack with its stage 1 median run (seed 2,
# 410 ticks of play) one tick slower gives gold 411 there, which no longer matches.
# Usage: medals_match_runs.sh SKYFRAME_SOLVE DATA
set -u
solve=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "medals: $*" >&2; exit 1; }
expert=$data/stages-expert

# medals_of NAME SET...: the medals the set's runs give, into $work/NAME/medals.txt.
medals_of() {
  name=$1
  shift
  "$solve" --data "$data" "$@" --medals --out "$work/$name" >"$work/$name.txt" 2>&1 ||
    fail "--medals $*: $(cat "$work/$name.txt")"
}

medals_of classic
cmp "$work/classic/medals.txt" "$data/replays/medals.txt" ||
  fail "data/replays/medals.txt is not what the runs give: $(diff "$data/replays/medals.txt" "$work/classic/medals.txt")"
medals_of expert --stages "$expert"
cmp "$work/expert/medals.txt" "$expert/replays/medals.txt" ||
  fail "stages-expert/replays/medals.txt is not what the runs give: $(diff "$expert/replays/medals.txt" "$work/expert/medals.txt")"

cp -r "$expert" "$work/changed"
run=$work/changed/replays/human/stage01-seed2.keys
sed -i 's/^# proof: \(.*\)event-tick 573,/# proof: \1event-tick 574,/' "$run"
grep -q "event-tick 574," "$run" || fail "the fixture's run is not the one this test changes"
medals_of changed-out --stages "$work/changed"
grep -qx "stage01 411 514 617 305" "$work/changed-out/medals.txt" ||
  fail "a slower median run gave $(grep stage01 "$work/changed-out/medals.txt")"
cmp -s "$work/changed-out/medals.txt" "$expert/replays/medals.txt" &&
  fail "a changed run still matches the committed medals"

# A stage without its runs writes nothing and says which file is missing.
rm "$work/changed/replays/human/stage03-seed4.keys"
"$solve" --data "$data" --stages "$work/changed" --medals --out "$work/none" >"$work/none.txt" 2>&1 &&
  fail "--medals without a run of stage 3 succeeded"
grep -q "^replays/human/stage03-seed4.keys: " "$work/none.txt" || fail "a missing run: $(cat "$work/none.txt")"
[ ! -e "$work/none/medals.txt" ] || fail "a missing run still wrote medals.txt"
echo "medals: ok"

#!/bin/sh
# The files the tools write take their place whole, through a fresh file of their own beside
# them: the solver's proof never follows a link planted at the name it used to write first
# (stage01.keys.new), a link at the proof's own name keeps pointing at the file it names, and
# a simulator run that fails before its end leaves its old state and key files as they were.
# Usage: outputs_replaced_whole.sh SKYFRAME_SOLVE SKYFRAME_SIM SOLVER_FIXTURE_DATA
set -u
solve=$1 sim=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "outputs: $*" >&2; exit 1; }

mkdir "$work/out" "$work/kept"
echo precious >"$work/victim"
ln -s "$work/victim" "$work/out/stage01.keys.new"
echo old >"$work/kept/stage01.keys"
ln -s ../kept/stage01.keys "$work/out/stage01.keys"
"$solve" --data "$data" --stage 1 --improve 0 --out "$work/out" >"$work/said" 2>&1 ||
  fail "stage 1 not proven: $(cat "$work/said")"
[ "$(cat "$work/victim")" = precious ] || fail "the planted link's target was written"
[ -L "$work/out/stage01.keys" ] || fail "the link at the proof's name was replaced"
grep -q "^# Found by skyframe-solve" "$work/kept/stage01.keys" ||
  fail "the proof is not in the file the link names: $(head -n 2 "$work/kept/stage01.keys")"
[ "$(ls -A "$work/out" | tr '\n' ' ')" = "stage01.keys stage01.keys.new " ] ||
  fail "left in the output folder: $(ls -A "$work/out")"
[ "$(ls -A "$work/kept")" = stage01.keys ] || fail "left beside the proof: $(ls -A "$work/kept")"

echo '{"old": true}' >"$work/state.json"
echo '# old keys' >"$work/keys.txt"
"$sim" --data "$work/no-such-data" --ticks 5 --state "$work/state.json" \
  --record "$work/keys.txt" 2>"$work/said" && fail "a run without data succeeded"
[ "$(cat "$work/state.json")" = '{"old": true}' ] ||
  fail "a failed run changed the state file: $(cat "$work/state.json")"
[ "$(cat "$work/keys.txt")" = '# old keys' ] || fail "a failed run changed the key file"
[ "$(ls -A "$work" | grep -c '^\.')" -eq 0 ] || fail "left behind: $(ls -A "$work")"
exit 0

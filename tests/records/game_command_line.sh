#!/bin/sh
# The game's records from its command line, on SDL's dummy drivers: --stage refused while the
# stage is not open and a practice start at once with --any that opens nothing, --records, and
# --replay playing a best in the window at the game's pace to the tick its header names,
# keeping no record.
# Usage: game_command_line.sh SKYFRAME SKYFRAME-SIM DATA_DIR
set -eu
game=$1 sim=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
records="$XDG_DATA_HOME/skyframe"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh player has stage 1 open only.
status=0
"$game" --stage 3 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "--stage 3 on fresh records gave $status"
grep -qx "skyframe: stage 3 is not open yet; the open stages are 1" "$work/err" ||
    fail "refusal: $(cat "$work/err")"

# Stage 1 cleared and stage 2 set up, as the game keeps them.
"$sim" --records "$records" --start-stage 1 --input "$data/replays/stage01.keys" --ticks 400
status=0
"$game" --stage 3 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -qx "skyframe: stage 3 is not open yet; the open stages are 1-2" \
    "$work/err" || fail "refusal after stage 2 was reached: $status $(cat "$work/err")"
"$game" --records >"$work/table"
grep -qx "stage 01  best 6.65 s  [0-9-]*  0 lives lost  SOLVER" "$work/table" &&
    grep -qx "sum of best  not every stage cleared yet" "$work/table" &&
    grep -qx "stage 02  not cleared yet" "$work/table" &&
    grep -qx "stage 03  not reached" "$work/table" &&
    grep -qx "game  not won yet" "$work/table" || fail "--records printed: $(cat "$work/table")"

# --any opens every stage: the practice game sets stage 9 up at once, with no key pressed (in
# a data folder whose stage 9 the game refuses, so that it says when it gets there), and marks
# no stage reached: once it marked 9, and practice then opened it without --any.
mkdir -p "$work/practice/stage"
ln -s "$data/bmp" "$data/sound" "$work/practice/"
cp "$data"/stage/*.std "$work/practice/stage/"
printf 'stat 9,1001,1000\n' >"$work/practice/stage/stage09.std"
"$game" --data "$work/practice" --stage 9 --any 2>"$work/err" &
pid=$!
until grep -q "^skyframe: stage/stage09.std: more than 1,000,000 tiles$" "$work/err"; do
    kill -0 "$pid" 2>/dev/null || fail "the practice game ended: $(cat "$work/err")"
    sleep 0.1
done
kill -TERM "$pid"
wait "$pid" || fail "the practice game did not close normally"
! grep -Eq "^reached =.* 9( |$)" "$records/records.ini" ||
    fail "a practice on a stage not open marked it reached: $(cat "$records/records.ini")"

# The best's replay in the window reaches the goal on the tick its header names; no record
# changes, and the timer asked for is remembered.
before=$(cat "$records/records.ini")
"$game" --replay "$records/replays/stage01.keys" --timer 2>"$work/err" ||
    fail "--replay: $(cat "$work/err")"
tick=$(sed -n 's/^# The goal of stage 1 counts on tick \([0-9]*\) .*/\1/p' \
    "$records/replays/stage01.keys")
grep -qx "skyframe: the replay is over (stage 1 cleared in 6.65 s on tick $tick)" "$work/err" ||
    fail "the replay said: $(cat "$work/err")"
[ "$(cat "$records/records.ini")" = "$before" ] || fail "the replay changed the records"
grep -qx "timer = true" "$XDG_CONFIG_HOME/skyframe/settings.ini" || fail "timer not remembered"
echo "game command line: ok"

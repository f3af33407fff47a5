#!/bin/sh
# A program started with standard error or standard output closed (skyframe-sim 2>&-) opens
# them on /dev/null first: the next file it opens (here the trace) must not take descriptor 2
# or 1 and receive its messages. A broken title picture gives the message.
# Usage: closed_descriptors.sh SIM DATA_DIR
set -u
sim=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "closed descriptors: $*" >&2; exit 1; }

mkdir "$work/data"
cp -r "$data/bmp" "$work/data/bmp"
ln -s "$data/sound" "$work/data/sound"
ln -s "$data/stage" "$work/data/stage"
printf 'BM' >"$work/data/bmp/title.bmp"

"$sim" --data "$work/data" --ticks 3 --trace "$work/open.txt" 2>"$work/err" >/dev/null ||
  fail "the run failed: $(cat "$work/err")"
grep -qx "skyframe: bmp/title.bmp: cut short" "$work/err" || fail "no line about the picture"

for closed in 0 1 2; do
  case $closed in
  0) "$sim" --data "$work/data" --ticks 3 --trace "$work/trace.txt" <&- 2>/dev/null ;;
  1) "$sim" --data "$work/data" --ticks 3 --trace "$work/trace.txt" >&- 2>/dev/null ;;
  2) "$sim" --data "$work/data" --ticks 3 --trace "$work/trace.txt" 2>&- ;;
  esac
  status=$?
  [ "$status" -eq 0 ] || fail "exit value $status with descriptor $closed closed"
  cmp -s "$work/open.txt" "$work/trace.txt" ||
    fail "with descriptor $closed closed the trace holds: $(grep -v '^{' "$work/trace.txt")"
done
exit 0

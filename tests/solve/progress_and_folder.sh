#!/bin/sh
# Where the solver writes and what it shows while it works. Started without --out, the proof
# goes to the folder it was started in and nowhere near the data. On a terminal (a pseudo
# terminal from script(1)) its progress is one line rewritten in place, wiped before its report.
# Usage: progress_and_folder.sh SKYFRAME_SOLVE FIXTURE_DATA
set -u
solve=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "solver: $*" >&2; exit 1; }

mkdir "$work/here"
before=$(find "$data" | sort)
(cd "$work/here" && "$solve" --data "$data" --stage 1 --improve 0 >"$work/out" 2>"$work/err") ||
  fail "stage 1 not proven: $(cat "$work/out" "$work/err")"
[ -f "$work/here/stage01.keys" ] || fail "no stage01.keys in the folder it was started in"
[ "$(find "$data" | sort)" = "$before" ] || fail "the data folder changed"
[ -s "$work/err" ] && fail "a quick search off a terminal printed progress: $(cat "$work/err")"

command -v script >/dev/null || { echo "solver: no script(1) here, the terminal half is left out"; exit 0; }
# The sealed goal searches for its two seconds; progress comes every quarter second.
script -qefc "'$solve' --data '$data' --stage 2 --seconds 2 --out '$work/sealed'" /dev/null \
  >"$work/tty" </dev/null
esc=$(printf '\033')
updates=$(grep -o "${esc}\[Kstage 02: [0-9]* states searched, [0-9]* states/s, no clear yet, [0-9.]* s" \
  "$work/tty" | wc -l)
[ "$updates" -ge 3 ] || fail "only $updates progress lines on the terminal: $(cat -v "$work/tty")"
# What the terminal shows at the end: what follows the last wipe.
shown=$(tail -n 1 "$work/tty" | tr -d '\r' | sed "s/.*${esc}\[K//")
echo "$shown" | grep -q "^stage 02: not proven (no way found in 2 s, [0-9]* states)\$" ||
  fail "the terminal ends on '$shown'"
[ "$(grep -c . "$work/tty")" -eq 1 ] || fail "progress left lines of its own: $(cat -v "$work/tty")"
exit 0

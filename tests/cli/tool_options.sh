#!/bin/sh
# Every program answers --help and --version, and a bad option ends it with exit value 2 and
# the usage on standard error, before it does anything else (no file or folder is made).
# Usage: tool_options.sh PROGRAM NAME VERSION
set -u
program=$1 name=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/here"
cd "$work/here"
out=$work/out err=$work/err
fail() { echo "$name: $*" >&2; exit 1; }

"$program" --help >"$out" 2>"$err" || fail "--help exited $?"
grep -q "^usage: $name " "$out" || fail "--help printed no usage: $(cat "$out")"
[ -s "$err" ] && fail "--help wrote on standard error: $(cat "$err")"

"$program" --version >"$out" 2>"$err" || fail "--version exited $?"
[ "$(cat "$out")" = "$name $version" ] || fail "--version printed '$(cat "$out")'"

for bad in --no-such-option -x; do
  "$program" "$bad" some-path >"$out" 2>"$err"
  status=$?
  [ "$status" -eq 2 ] || fail "$bad exited $status, not 2"
  head -n 1 "$err" | grep -q "^$name: unknown option $bad\$" || fail "$bad said: $(cat "$err")"
  grep -q "^usage: $name " "$err" || fail "$bad gave no usage on standard error"
  [ -s "$out" ] && fail "$bad wrote on standard output: $(cat "$out")"
done
[ -z "$(ls -A)" ] || fail "left behind: $(ls -A)"
exit 0

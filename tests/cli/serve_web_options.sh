#!/bin/sh
# scripts/serve-web refuses a port it cannot bind by its number (outside 0 to 65535, or not a
# number of ASCII digits: a full-width 0 is no port 0) with one line on standard error and exit
# value 2, before it serves anything; a port given without --port shows the usage.
# Usage: serve_web_options.sh SERVE_WEB
set -u
serve=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out err=$work/err
fail() { echo "serve-web: $*" >&2; exit 1; }

for port in 70000 65536 -1 abc '' '０' '８０００' ' 80'; do
  "$serve" --port "$port" --site "$work" >"$out" 2>"$err"
  status=$?
  [ "$status" -eq 2 ] || fail "--port '$port' exited $status, not 2: $(cat "$err")"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "--port '$port' said more than one line: $(cat "$err")"
  grep -q "^serve-web: argument --port: a port is 0 to 65535, not '$port'\$" "$err" ||
    fail "--port '$port' said: $(cat "$err")"
  [ -s "$out" ] && fail "--port '$port' wrote on standard output: $(cat "$out")"
done

"$serve" 18401 >"$out" 2>"$err"
status=$?
[ "$status" -eq 2 ] || fail "a bare port exited $status, not 2"
grep -q "^usage: serve-web .*--port PORT" "$err" || fail "a bare port showed no usage: $(cat "$err")"
grep -q "^serve-web: unrecognized arguments: 18401\$" "$err" || fail "a bare port said: $(cat "$err")"
exit 0

#!/bin/sh
# scripts/package-web refuses an --out it cannot write the zip to (no value, a folder, a folder
# that does not exist) with one line and exit value 2 before it builds or writes anything, and
# leaves no half-written zip behind. (The zip itself, and a relative --out landing in the current
# folder, are the site test's: they need the built site.)
# Usage: package_web_options.sh PACKAGE_WEB
set -u
package=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package-web: $*" >&2; exit 1; }
mkdir "$work/folder"
cd "$work"

# Each case: the arguments after --no-build, then what the one line of standard error says.
check() {
  expected=$1
  shift
  "$package" --no-build "$@" >out 2>err
  status=$?
  [ "$status" -eq 2 ] || fail "$*: exit $status, not 2: $(cat err)"
  [ "$(wc -l <err)" -eq 1 ] || fail "$*: said more than one line: $(cat err)"
  grep -q -- "$expected" err || fail "$*: said $(cat err), not $expected"
  [ -s out ] && fail "$*: wrote on standard output: $(cat out)"
  [ -z "$(find "$work" -name '*.part')" ] || fail "$*: left $(find "$work" -name '*.part')"
}
check '^usage: scripts/package-web' --out
check '^usage: scripts/package-web' --out ''
check '^usage: scripts/package-web' --bogus
check "^package-web: --out folder/ names a folder: give the zip's file name\$" --out folder/
check "^package-web: --out $work/folder is a folder: give the zip's file name\$" --out folder
check "^package-web: --out $work/none/upload.zip: there is no folder $work/none\$" --out none/upload.zip
exit 0

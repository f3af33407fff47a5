#!/bin/sh
# lintian.sh LINTIAN PACKAGES_DIR HARDENED: lintian finds no error in the packages and no mode
# of a folder or file other than Debian's (the packages are made under umask 077), and for a
# release build (HARDENED 1) among its notes (-I) none about hardening: every program has the
# stack protector, fortified functions, relocations bound at start and read-only, and is
# position independent. The sanitizers' builds are not hardened so.
set -u
lintian=$1 packages=$2 hardened=$3
out=$("$lintian" -I --fail-on error "$packages"/*.deb 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || exit 1
if echo "$out" | grep -q 'non-standard-[a-z]*-perm'; then
  echo "lintian: modes that are not Debian's" >&2
  exit 1
fi
if [ "$hardened" = 1 ] && echo "$out" | grep -q hardening-; then
  echo "lintian: the programs are not hardened" >&2
  exit 1
fi
exit 0

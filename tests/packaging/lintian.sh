#!/bin/sh
# lintian.sh LINTIAN PACKAGES_DIR: lintian finds no error in the packages, and among its notes
# (-I) none about hardening: every program has the stack protector, fortified functions,
# relocations bound at start and read-only, and is position independent.
set -u
lintian=$1 packages=$2
out=$("$lintian" -I --fail-on error "$packages"/*.deb 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || exit 1
if echo "$out" | grep -q hardening-; then
  echo "lintian: the programs are not hardened" >&2
  exit 1
fi
exit 0

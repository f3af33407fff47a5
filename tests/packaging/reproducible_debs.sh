#!/usr/bin/env bash
# reproducible_debs.sh SOURCE_DIR LINTIAN: scripts/package in two copies of the sources in two
# folders of different names, one checked out and packaged under umask 022 and the other under
# umask 077, gives byte-identical Debian packages: no path of the source or build folder, no
# time of the build and no umask is in them. The one made under 077 has none of lintian's
# complaints about modes either (its folders would be 0700, and the installed game's data
# unreadable to every other user).
set -euo pipefail
source=$1 lintian=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible: $*" >&2; exit 1; }

build() {
  local copy=$1 mask=$2
  (
    umask "$mask"
    mkdir -p "$work/$copy"
    # Modes as a checkout under this umask has them, also for root (whose tar keeps the
    # archive's modes otherwise).
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . |
      tar -C "$work/$copy" --no-same-permissions -xf -
    cd "$work/$copy"
    scripts/package >/dev/null
  ) || fail "scripts/package in $copy under umask $mask failed"
}
build one 022
build another-copy 077
debs=$(cd "$work/one/build/play/packages" && ls ./*.deb)
[ -n "$debs" ] || fail "no package made"
for deb in $debs; do
  cmp "$work/one/build/play/packages/$deb" "$work/another-copy/build/play/packages/$deb" ||
    fail "$deb differs between the two builds"
  echo "reproducible: $deb is the same from both folders and both umasks"
done
modes=$("$lintian" --tags non-standard-dir-perm,non-standard-file-perm,non-standard-executable-perm \
  "$work"/another-copy/build/play/packages/*.deb) || fail "lintian failed"
[ -z "$modes" ] || fail "modes lintian refuses under umask 077: $modes"

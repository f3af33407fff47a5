#!/usr/bin/env bash
# reproducible_debs.sh SOURCE_DIR: the game built and packaged from two copies of the sources in
# two folders of different names gives byte-identical Debian packages: no path of the source or
# build folder, and no time of the build, is in them.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "reproducible: $*" >&2; exit 1; }

for copy in one another-copy; do
  mkdir -p "$work/$copy"
  tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/$copy" -xf -
  (
    cd "$work/$copy"
    cmake --preset play >/dev/null
    cmake --build --preset play -j6 >/dev/null
    cpack --config build/play/CPackConfig.cmake -B build/play/packages >/dev/null
  ) || fail "the build in $copy failed"
done
debs=$(cd "$work/one/build/play/packages" && ls ./*.deb)
[ -n "$debs" ] || fail "no package made"
for deb in $debs; do
  cmp "$work/one/build/play/packages/$deb" "$work/another-copy/build/play/packages/$deb" ||
    fail "$deb differs between the two builds"
  echo "reproducible: $deb is the same from both folders"
done

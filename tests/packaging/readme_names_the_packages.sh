#!/usr/bin/env bash
# readme_names_the_packages.sh README PACKAGES_DIR: every .deb file name the README gives is one
# that CPack made, so a new version or a renamed package cannot leave the README behind.
set -euo pipefail
named=$(grep -o 'skyframe[a-z-]*_[^_ ]*_[a-z0-9]*[.]deb' "$1" | sort -u)
[ -n "$named" ] || { echo "readme: $1 names no package" >&2; exit 1; }
for deb in $named; do
  [ -e "$2/$deb" ] ||
    { echo "readme: $1 names $deb, but CPack made:" $(cd "$2" && ls ./*.deb) >&2; exit 1; }
done
echo "readme: names" $named

#!/usr/bin/env bash
# man_page_lists_options.sh PROGRAM MAN_PAGE: every option that PROGRAM --help names has a
# paragraph of its own in its manual page (a line ".B \-\-option" or ".BI \-\-option ..."),
# so the two cannot drift apart.
set -euo pipefail
options=$("$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "man page: $1 --help names no option" >&2; exit 1; }
missing=
for option in $options; do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  grep -qE "^\.BI? $escaped( |$)" "$2" || missing="$missing $option"
done
[ -z "$missing" ] || { echo "man page: $2 does not describe$missing" >&2; exit 1; }
echo "man page: describes" $options

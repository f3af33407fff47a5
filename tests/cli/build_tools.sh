#!/usr/bin/env bash
# scripts/build-tools, in a copy of the sources, builds every program the README's examples run
# from build/release/tools/, and each of them starts (--version).
# Usage: build_tools.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "build-tools: $*" >&2; exit 1; }

tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work" -xf -
cd "$work"
scripts/build-tools >build.log 2>&1 || fail "scripts/build-tools failed: $(tail -n 20 build.log)"
programs=$(grep -o 'build/release/tools/[a-z/-]*skyframe-[a-z-]*' README.md | sort -u)
[ -n "$programs" ] || fail "the README names no program under build/release/tools/"
for program in $programs; do
  [ -x "$program" ] || fail "the README runs $program, which scripts/build-tools did not build"
  "$program" --version >/dev/null || fail "$program --version failed"
done
grep -q '`scripts/build-tools`' README.md || fail "the README does not say how to build the tools"
echo "build-tools: built" $programs

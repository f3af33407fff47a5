#!/bin/sh
# scripts/check-layers on a small tree of its own: a tree that keeps its rules passes, and each
# way of breaking them is named: an include against the table (upward from the game, a tool from
# a suite it may not use), a system header outside its owners, a file in no layer, a picture or a
# README table that is no longer the code's.
# usage: check_layers.sh CHECK_LAYERS
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t/docs" "$work/t/src/media" "$work/t/src/game" "$work/t/tools/sim" "$work/t/tests"
  cat >"$work/t/docs/architecture.md" <<'DOC'
<!-- layers -->
| Layer | May include | What it holds |
|---|---|---|
| `media` | | Bytes. |
| `game` | `media` | The game: tasks. |
| `tools/sim` | `game`, `media` | The simulator. |
| `tests` | `tools/sim`, `game`, `media` | The tests. |
<!-- /layers -->

<!-- picture -->
```
```
<!-- /picture -->
DOC
  printf '# t\n<!-- layers -->\n<!-- /layers -->\n' >"$work/t/README.md"
  printf '#pragma once\n' >"$work/t/src/media/bytes.h"
  printf '#include "media/bytes.h"\n#include <vector>\n' >"$work/t/src/game/root.cpp"
  printf '#pragma once\n#include "game/root.h"\n' >"$work/t/src/game/root.h"
  printf '#include "run.h"\n#include "game/root.h"\n' >"$work/t/tools/sim/main.cpp"
  printf '#pragma once\n' >"$work/t/tools/sim/run.h"
  printf '#include "run.h"\n' >"$work/t/tests/test_run.cpp"
  python3 "$check" --root "$work/t" --write-picture >/dev/null 2>&1
}

# expect NAME SAID: the check fails and says SAID (empty: it passes).
expect() {
  out=$(python3 "$check" --root "$work/t" 2>&1)
  rc=$?
  if [ -z "$2" ]; then
    [ $rc -eq 0 ] || { echo "FAIL $1: a sound tree failed: $out"; failed=1; }
  elif [ $rc -eq 0 ] || ! printf '%s' "$out" | grep -qF "$2"; then
    echo "FAIL $1: wanted a failure saying '$2', got rc $rc: $out"
    failed=1
  fi
}

tree; expect "a sound tree" ""
grep -q 'tools/sim ──▶ game$' "$work/t/docs/architecture.md" ||
  { echo "FAIL the picture: $(cat "$work/t/docs/architecture.md")"; failed=1; }
grep -qF '| `tools/sim` | `game`, `media` | The simulator |' "$work/t/README.md" ||
  { echo "FAIL the README table: $(cat "$work/t/README.md")"; failed=1; }

tree; printf '#include "run.h"\n' >>"$work/t/src/game/root.cpp"
expect "the game includes a tool" 'src/game/root.cpp:3: game may not include tools/sim ("run.h")'
expect "the ring it makes" 'layers include each other in a ring: game → tools/sim → game'
tree; printf '#include "tests/helper.h"\n' >"$work/t/tools/sim/extra.cpp"; printf '\n' >"$work/t/tests/helper.h"
expect "a tool includes a test's header" 'tools/sim/extra.cpp:1: tools/sim may not include tests'
tree; printf '#include <SDL.h>\n' >>"$work/t/src/game/root.cpp"
expect "SDL in the game" '<SDL.h> belongs to platform/sdl and tests/platform/sdl alone'
tree; printf '#include "nowhere.h"\n' >>"$work/t/tools/sim/main.cpp"
expect "a header that is nowhere" '"nowhere.h" is in no layer of the table'
tree; mkdir -p "$work/t/bench"; printf '\n' >"$work/t/bench/b.cpp"
expect "a file in no layer" 'bench/b.cpp: in no layer of the table'
tree; printf '#include "media/bytes.h"\n' >>"$work/t/tests/test_run.cpp"
expect "a picture gone stale" 'the picture of the layers is not the code'
tree; sed -i 's/| The simulator. |/| The simulator: runs. |/' "$work/t/docs/architecture.md"
sed -i 's/The simulator/The one who simulates/' "$work/t/README.md"
expect "a README table gone stale" 'README.md: the table of the layers is not the one of docs/architecture.md'
exit $failed

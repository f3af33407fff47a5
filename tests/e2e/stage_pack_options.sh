#!/usr/bin/env bash
# The real game's --stages DIR before any window: a relative folder is the one where the game
# was started (it is taken before the game enters its data folder), a folder the pack rules
# refuse is said in one line naming it and ends the game with 1, a stage file left out by a gap
# is named, and --stage past the pack's last stage ends it with 2. Without a display, so the game stops at its window.
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "stage pack: $*" >&2; exit 1; }
run() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" \
    "$game" --data "$data" --stages "$@" >out.txt 2>err.txt
  status=$?
  set -e
}

mkdir gap refused good
cp "$data/stage/stage02.std" gap/
run gap
[ "$status" -eq 1 ] || fail "a pack without stage01.std: exit value $status"
[ "$(cat err.txt)" = "skyframe: the stages cannot be played: no stage01.std in $work/gap" ] ||
  fail "a pack without stage01.std: $(cat err.txt)"

cp "$data/stage/stage01.std" refused/
printf 'stat 60,1001,1000\n' >refused/stage02.std
run refused
[ "$status" -eq 1 ] || fail "a refused stage: exit value $status"
[ "$(cat err.txt)" = "skyframe: the stages cannot be played: $work/refused/stage02.std: more than 1,000,000 tiles" ] ||
  fail "a refused stage: $(cat err.txt)"

cp "$data/stage/stage01.std" "$data/stage/stage02.std" good/
cp "$data/stage/stage04.std" good/stage04.std
run good
head -n 1 err.txt | grep -qx "skyframe: stage04.std is not played: the stages must follow from stage01.std without a gap, at most 15 of them" ||
  fail "a pack with a gap: $(cat err.txt)"
grep -q "cannot be played" err.txt && fail "a good pack was refused: $(cat err.txt)"

# A stage past the pack's last is refused as a wrong command line is.
run good --stage 3
[ "$status" -eq 2 ] || fail "--stage 3 of a pack of two: exit value $status"
grep -qx "skyframe: there are 2 stages, no stage 3" err.txt || fail "--stage 3 of a pack of two: $(cat err.txt)"
exit 0

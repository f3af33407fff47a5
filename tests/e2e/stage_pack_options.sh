#!/usr/bin/env bash
# The real game's --stages DIR before any window: a relative folder is the one where the game
# was started (it is taken before the game enters its data folder), a folder the pack rules
# refuse is said in one line naming it and ends the game with 1, a stage file left out by a gap
# (or that is no file: a FIFO, /dev/zero) is named, and --stage past the pack's last stage, or
# a replay that starts there, ends it with 2. Without a display, so the game stops at its
# window. The simulator's --stages DIR takes the same folders alike, and ends with its exit
# value for bad arguments, 2. Last, the shipped sets (--pack, the settings) as --records names
# them.
# Usage: stage_pack_options.sh SKYFRAME DATA_DIR SKYFRAME_SIM
set -euo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
sim=$(realpath "$3")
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

# What is no stage file in a pack's folder: a FIFO, a link to /dev/zero or a file of 8 GiB. The
# first two are not played (the set's hash, which reads every stage file, once waited on the
# FIFO for ever and read /dev/zero until the memory ran out); the last refuses the pack.
for thing in fifo zero huge; do
  mkdir "$thing"
  cp "$data/stage/stage01.std" "$thing/"
  case $thing in
    fifo) mkfifo "$thing/stage02.std" ;;
    zero) ln -s /dev/zero "$thing/stage02.std" ;;
    huge) truncate -s 8G "$thing/stage02.std" ;;
  esac
  run "$thing"
  if [ "$thing" = huge ]; then
    [ "$status" -eq 1 ] &&
      [ "$(cat err.txt)" = "skyframe: the stages cannot be played: $work/huge/stage02.std: is larger than 4 MiB" ] ||
      fail "a pack with a stage of 8 GiB: exit value $status, said $(cat err.txt)"
  else
    head -n 1 err.txt | grep -qx "skyframe: stage02.std is not played: the stages must follow from stage01.std without a gap, at most 15 of them" ||
      fail "a pack with $thing as its stage02.std: $(cat err.txt)"
  fi
done

# A stage past the pack's last is refused as a wrong command line is.
run good --stage 3
[ "$status" -eq 2 ] || fail "--stage 3 of a pack of two: exit value $status"
grep -qx "skyframe: there are 2 stages, no stage 3" err.txt ||
  fail "--stage 3 of a pack of two: $(cat err.txt)"
# So is a replay whose header starts it at such a stage (once: "cannot open", then the intro
# for ever).
run good --replay "$data/replays/stage03.keys"
[ "$status" -eq 2 ] || fail "--replay from stage 3 on a pack of two: exit value $status"
[ "$(tail -n 1 err.txt)" = "skyframe: $data/replays/stage03.keys: there are 2 stages, no stage 3" ] ||
  fail "--replay from stage 3 on a pack of two: $(cat err.txt)"

# The simulator: the same refusals, and the pack played with its last stage, the second, as
# the game's.
sim_run() {
  set +e
  "$sim" --data "$data" --stages "$@" >out.txt 2>err.txt
  status=$?
  set -e
}
while IFS='|' read -r pack options want said; do
  # shellcheck disable=SC2086
  sim_run "$pack" $options
  [ "$status" -eq "$want" ] && [ "$(tail -n 1 err.txt)" = "$said" ] ||
    fail "skyframe-sim --stages $pack $options: exit value $status, said $(cat err.txt)"
done <<EOF
gap|--ticks 1|2|skyframe-sim: the stages cannot be played: no stage01.std in $work/gap
refused|--ticks 1|2|skyframe-sim: the stages cannot be played: $work/refused/stage02.std: more than 1,000,000 tiles
good|--start-stage 3 --ticks 1|2|skyframe-sim: there are 2 stages in good, no stage 3
EOF
sim_run good --start-stage 2 --input "$data/replays/stage02.keys" --until game_clear
[ "$status" -eq 0 ] || fail "stage 2 of a pack of two did not clear the game: $(cat err.txt)"

# The shipped sets of stages, through --records, which prints the records of the set in play
# under its name: the game's own by default, the expert pack with --pack expert or with
# "stages = expert" in the settings (--pack wins over the settings), a pack of the player's own
# with --stages. A data folder without the expert pack plays the game's own stages and says
# why in one line.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/records
mkdir -p "$HOME" "$XDG_CONFIG_HOME/skyframe"
# records SETTINGS_LINE OPTIONS...: the first line --records prints, and its number of lines.
records() {
  printf '%s\n' "$1" >"$XDG_CONFIG_HOME/skyframe/settings.ini"
  shift
  "$game" --data "$data" --records "$@" >out.txt 2>err.txt || fail "--records $*: $(cat err.txt)"
  echo "$(head -n 1 out.txt)|$(grep -c . out.txt)"
}
while IFS='|' read -r settings options want; do
  # shellcheck disable=SC2086
  got=$(records "$settings" $options)
  [ "$got" = "$want" ] || fail "with '$settings' and '$options': $got, not $want"
done <<END
# nothing set||stages: classic|18
stages = expert||stages: expert|18
stages = expert|--pack classic|stages: classic|18
stages = classic|--pack expert|stages: expert|18
stages = expert|--stages $data/stage|stages: yours (stage)|18
END
mkdir bare
ln -s "$data/bmp" "$data/sound" "$data/stage" bare/
"$game" --data bare --pack expert --records >out.txt 2>err.txt || fail "no pack: $(cat err.txt)"
[ "$(head -n 1 out.txt)" = "stages: classic" ] || fail "no pack played: $(head -n 1 out.txt)"
grep -qx "skyframe: the expert stages cannot be played: $work/bare/stages-expert is not a folder; the game.s own are" err.txt ||
  fail "no pack said: $(cat err.txt)"
exit 0

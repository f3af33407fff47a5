#!/usr/bin/env bash
# Speed and results of this tree against an earlier commit, side by side in one run. The earlier
# commit is taken out of git into a temporary folder and built there (release, the same
# compiler); this tree is built in BUILD_DIR. Then, for both builds:
#   - the full-game replay in skyframe-sim with drawing (--frame) and without, in ticks per
#     CPU second (the whole process: start, loads and every tick);
#   - skyframe-bench-solve on stage 15: ticks of play per CPU second drawn and not drawn, and the
#     search's states per CPU second;
#   - skyframe-bench-display: a typical frame with and without the present, a frame of play from
#     the shipped pictures, and memcpy of the bytes each writes (this tree's benchmark only);
#   - skyframe-solve --bar on stages 1 and 15 (the human-paced player's five seeds, one job)
#     and on every stage with four jobs, in wall seconds, the load average beside them;
#   - with --web, the stage editor's Prove on stages 1 and 15 in headless Chromium on each tree's
#     site (bench/web/prove.py; each tree's site built with its own scripts/build-web): wall
#     seconds from the click to the last result, the best of three;
#   - with --all-stages, skyframe-solve --all --jobs 2: the wall time to prove all fifteen stages.
# Results must not change: the traces of every committed replay (the human-paced runs too) and
# the frame of every 50th tick of the full-game replay must be byte-identical between the
# builds, the human-paced runs this tree's --bar writes must be the committed ones, and with
# --all-stages so must the proofs the solver writes. Any difference fails the script.
# usage: bench/compare/compare.sh [--all-stages] [--web] [BASE_COMMIT [BUILD_DIR]]
#   BASE_COMMIT defaults to 8cc4d6c, the tree before the player's near contact scan, drawing only
#   when frames are seen, the faster blitter and the bitmap cache; BUILD_DIR to build/release.
set -euo pipefail
# The whole script is read before it runs, so editing it meanwhile cannot change a run.
{
all_stages=false
web=false
while [ "${1:-}" = --all-stages ] || [ "${1:-}" = --web ]; do
  [ "$1" = --all-stages ] && all_stages=true
  [ "$1" = --web ] && web=true
  shift
done
root=$(cd "$(dirname "$0")/../.." && pwd)
base=${1:-8cc4d6c}
build=$(realpath -m "${2:-$root/build/release}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$root/data
targets=(skyframe-sim skyframe-solve skyframe-bench-solve skyframe-bench-display)

echo "building $base in $work/base and this tree in $build" >&2
mkdir -p "$work/base"
git -C "$root" archive "$base" | tar -x -C "$work/base"
cmake -S "$work/base" -B "$work/base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/base/build" --target "${targets[@]}" -j 4 >/dev/null
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target "${targets[@]}" -j 4 >/dev/null
before=$work/base/build
after=$build
if $web; then
  export NODE_PATH=/usr/share/nodejs
  (cd "$work/base" && scripts/build-web >/dev/null 2>&1)
  (cd "$root" && scripts/build-web >/dev/null 2>&1)
  declare -A site=([before]=$work/base/build/web/site [after]=$root/build/web/site)
fi

sim() { echo "$1/tools/sim/skyframe-sim"; }

# CPU seconds (user and system) of a command, its output thrown away; the best of three runs.
cpu_of() {
  local best="" t
  for _ in 1 2 3; do
    t=$( { TIMEFORMAT='%U %S'; time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

# Wall seconds of a command, its output thrown away, with the load average as it began.
wall_of() {
  local load start
  load=$(cut -d' ' -f1 /proc/loadavg)
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  awk -v a="$start" -v b="$(date +%s.%N)" -v l="$load" 'BEGIN { printf "%.1f s (load %s)", b - a, l }'
}

full_keys=$data/replays/full-game.keys
full_ticks=$(sed -n 's/.*counts on tick \([0-9]*\).*/\1/p' "$full_keys")
rate() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
row() { printf '%-52s %20s %20s\n' "$1" "$2" "$3"; }

declare -A figure
for side in before after; do
  dir=${!side}
  game=(--data "$data" --input "$full_keys" --until game_clear)
  figure[$side.drawn]=$(rate "$full_ticks" "$(cpu_of "$(sim "$dir")" "${game[@]}" --frame "$work/$side.png")")
  figure[$side.bare]=$(rate "$full_ticks" "$(cpu_of "$(sim "$dir")" "${game[@]}")")
  solve=$("$dir/bench/solve/skyframe-bench-solve" --data "$data" --stage 15 --seconds 10)
  figure[$side.play_drawn]=$(sed -n 's/.*play \([0-9]*\) ticks\/s drawn.*/\1/p' <<<"$solve")
  figure[$side.play_bare]=$(sed -n 's/.*, \([0-9]*\) ticks\/s not drawn.*/\1/p' <<<"$solve")
  figure[$side.states]=$(sed -n 's/.*search \([0-9]*\) states\/s.*/\1/p' <<<"$solve")
  display=$("$dir/bench/display/skyframe-bench-display" --benchmark_min_time=1 2>/dev/null)
  figure[$side.frame]=$(awk '$1 == "BM_TypicalFrame" { print $2 " " $3 }' <<<"$display")
  figure[$side.draw]=$(awk '$1 == "BM_DrawFrame" { print $2 " " $3 }' <<<"$display")
  figure[$side.memcpy]=$(awk '$1 == "BM_MemcpyOfTheBytesDrawn" { print $2 " " $3 }' <<<"$display")
  figure[$side.game]=$(awk '$1 == "BM_GameFrame" { print $2 " " $3 }' <<<"$display")
  figure[$side.game_memcpy]=$(awk '$1 == "BM_MemcpyOfTheBytesOfTheGameFrame" { print $2 " " $3 }' <<<"$display")
  figure[$side.game_plain]=$(awk '$1 == "BM_GameFrameWithPlainStores" { print $2 " " $3 }' <<<"$display")
  for stage in 1 15; do
    figure[$side.bar$stage]=$(wall_of "$dir/tools/solve/skyframe-solve" --data "$data" --bar \
      --stage "$stage" --out "$work/$side-bar")
  done
  figure[$side.bar_all]=$(wall_of "$dir/tools/solve/skyframe-solve" --data "$data" --bar --all \
    --jobs 4 --out "$work/$side-bar")
  if $web; then
    prove=$(cd "$root" && /usr/bin/python3 -m bench.web.prove --site "${site[$side]}" --runs 3)
    for stage in 1 15; do
      figure[$side.web$stage]=$(sed -n "s/^stage $(printf '%02d' "$stage"): Prove in the page, best \([0-9.]*\) s.*/\1 s/p" <<<"$prove")
    done
  fi
  if $all_stages; then
    start=$(date +%s.%N)
    "$dir/tools/solve/skyframe-solve" --data "$data" --all --jobs 2 --out "$work/$side-proofs" \
      >"$work/$side-solve.txt"
    figure[$side.all]=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f s", b - a }')
  fi
done

echo
row "" "$base" "this tree"
row "full game with drawing, ticks per CPU second" "${figure[before.drawn]}" "${figure[after.drawn]}"
row "full game without frames, ticks per CPU second" "${figure[before.bare]}" "${figure[after.bare]}"
row "stage 15 play drawn, ticks per CPU second" "${figure[before.play_drawn]}" "${figure[after.play_drawn]}"
row "stage 15 play not drawn, ticks per CPU second" "${figure[before.play_bare]}" "${figure[after.play_bare]}"
row "stage 15 search, states per CPU second" "${figure[before.states]}" "${figure[after.states]}"
row "typical frame with the present" "${figure[before.frame]}" "${figure[after.frame]}"
row "typical frame, drawing only" "${figure[before.draw]:-n/a}" "${figure[after.draw]:-n/a}"
row "memcpy of the bytes that frame draws" "${figure[before.memcpy]:-n/a}" "${figure[after.memcpy]:-n/a}"
row "frame of play from the shipped pictures" "${figure[before.game]:-n/a}" "${figure[after.game]:-n/a}"
row "memcpy of the bytes that frame draws" "${figure[before.game_memcpy]:-n/a}" "${figure[after.game_memcpy]:-n/a}"
row "the same frame without masked stores" "${figure[before.game_plain]:-n/a}" "${figure[after.game_plain]:-n/a}"
row "human-paced bar, stage 1, one job, wall" "${figure[before.bar1]}" "${figure[after.bar1]}"
row "human-paced bar, stage 15, one job, wall" "${figure[before.bar15]}" "${figure[after.bar15]}"
row "human-paced bar, every stage, four jobs, wall" "${figure[before.bar_all]}" "${figure[after.bar_all]}"
if $web; then
  row "editor's Prove in the page, stage 1, wall" "${figure[before.web1]:-n/a}" "${figure[after.web1]:-n/a}"
  row "editor's Prove in the page, stage 15, wall" "${figure[before.web15]:-n/a}" "${figure[after.web15]:-n/a}"
fi
if $all_stages; then
  row "all fifteen stages proven, two jobs, wall" "${figure[before.all]}" "${figure[after.all]}"
fi
echo

# The same results: traces of every committed replay, the frames of the full game.
failed=0
for keys in "$data"/replays/*.keys "$data"/replays/human/*.keys; do
  replay=$(sed -n 's/^# Replay: skyframe-sim //p' "$keys")
  read -r -a args <<<"$replay"
  for i in "${!args[@]}"; do
    [ "${args[$i]}" = "$(basename "$keys")" ] && args[$i]=$keys
  done
  for side in before after; do
    "$(sim "${!side}")" --data "$data" "${args[@]}" --trace "$work/$side.jsonl" >/dev/null
  done
  if ! cmp -s "$work/before.jsonl" "$work/after.jsonl"; then
    echo "the trace of $(basename "$keys") differs"
    failed=1
  fi
done
for side in before after; do
  "$(sim "${!side}")" --data "$data" --input "$full_keys" --until game_clear \
    --frames "$work/$side-frames" >/dev/null
done
frames=0
for ((tick = 50; tick <= full_ticks; tick += 50)); do
  name=$(printf 'frame-%06d.png' "$tick")
  frames=$((frames + 1))
  if ! cmp -s "$work/before-frames/$name" "$work/after-frames/$name"; then
    echo "the frame of tick $tick of the full game differs"
    failed=1
  fi
done
echo "compared the traces of $(ls "$data"/replays/*.keys "$data"/replays/human/*.keys | wc -l) replays and $frames frames"
# The human-paced player's runs of every stage, as this tree's --bar wrote them.
for run in "$data"/replays/human/*.keys; do
  if ! cmp -s "$run" "$work/after-bar/$(basename "$run")"; then
    echo "the human-paced run $(basename "$run") differs from the committed one"
    failed=1
  fi
done
echo "compared the human-paced player's $(ls "$work"/after-bar/*.keys | wc -l) runs"
if $all_stages; then
  for proof in "$data"/replays/stage*.keys; do
    if ! cmp -s "$proof" "$work/after-proofs/$(basename "$proof")"; then
      echo "the solver's proof $(basename "$proof") differs from the committed one"
      failed=1
    fi
  done
  echo "compared the solver's $(ls "$work"/after-proofs/stage*.keys | wc -l) proofs"
fi
exit $failed
}

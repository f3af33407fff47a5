#!/usr/bin/env bash
# Processor share of a core, side by side on one virtual display for the same time: the bare
# present loop with a busy poll, with the game's event wait, with a whole-millisecond wait, and
# the game itself during play (Space pressed on the title); and the game's event wait once
# more with a virtual gamepad attached, as SDL's wait polls while a pad is there; and the event
# wait and the game with whole-multiple scaling instead of the default sharp one. Each is
# measured from its own /proc/<pid>/stat (all threads, user and system) over the same window,
# after a settling time.
# The game plays stage01.std of the folder it is started from when that folder has bmp, sound
# and stage, else of the shipped data.
# usage: bench/present_loop/compare.sh BUILD_DIR [SECONDS] [WIDTHxHEIGHT]
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-20}
screen=${3:-1920x1080}
settle=3
loop="$build/bench/present_loop/skyframe-bench-present-loop"
game="$build/skyframe"

work=$(mktemp -d)
xvfb_pid=
finish() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

exec 3> >(cat > "$work/display")
Xvfb -displayfd 3 -screen 0 "${screen}x24" -noreset -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" # never the settings of whoever runs it
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts the command, lets it settle, and prints its share of a core over the next $seconds.
measure() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 &
  local pid=$!
  sleep 1
  if [[ $name == game* ]]; then
    local w
    w=$(xdotool search --sync --name '^skyframe$' | head -n 1)
    xdotool windowfocus --sync "$w"
    # Held for a few ticks: the game reads the key's state once a tick.
    xdotool keydown --window "$w" space
    sleep 0.2
    xdotool keyup --window "$w" space
  fi
  sleep $((settle - 1))
  local t0 c0 t1 c1
  t0=$(date +%s%N); c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(date +%s%N); c1=$(cpu_ticks "$pid")
  awk -v c=$((c1 - c0)) -v hz="$hz" -v ns=$((t1 - t0)) -v n="$name" \
    'BEGIN { s = ns / 1e9; printf "%-10s %6.2f%% of a core (%.2f s of processor in %.2f s)\n",
             n, 100 * c / hz / s, c / hz, s }'
  if [[ $name == game* ]]; then
    xdotool key --window "$(xdotool search --name '^skyframe$' | head -n 1)" Escape
  fi
  wait "$pid" || true
  [[ $name == game* ]] || cat "$work/$name.out"
}

echo "display $screen, $seconds s each"
measure busy "$loop" busy $((seconds + settle + 1))
measure wait "$loop" wait $((seconds + settle + 1))
measure wait-ceil "$loop" wait-ceil $((seconds + settle + 1))
measure wait-pad "$loop" wait $((seconds + settle + 1)) pad
measure wait-int "$loop" wait $((seconds + settle + 1)) integer
measure game "$game"
measure game-int "$game" --scale integer

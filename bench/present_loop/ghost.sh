#!/usr/bin/env bash
# Processor share of a core of the game playing the whole game's committed replay full screen,
# with the ghost (the solver's line) off and on: the ghost's cost is its track worked out at each
# stage's start and its balloon drawn over each frame. The two alternate, five rounds of them,
# so that a change of the machine's load reaches both alike; each prints the minimum and the
# median of its rounds and the load average at the end of each round, then the ratio of the
# medians (on over off).
# usage: bench/present_loop/ghost.sh BUILD_DIR [SECONDS] [WIDTHxHEIGHT]
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-20}
screen=${3:-1366x768}
rounds=5
root=$(realpath "$(dirname "$0")/../..")
game="$build/skyframe"
. "$root/scripts/lib/xvfb.sh"
export SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
mkdir -p "$HOME" "$XDG_CONFIG_HOME/skyframe" "$XDG_DATA_HOME"
printf 'ghost = solver\n' >"$XDG_CONFIG_HOME/skyframe/settings.ini"

# The process's time on a processor in nanoseconds (a clock tick is too coarse for 1 %).
cpu_ns() { cut -d" " -f1 "/proc/$1/schedstat"; }

# One round: "GAME% LOAD" on standard output. The first twelve seconds (the window, the title,
# the first stage's intro card) are left out: from then on the first stages are played, and the
# replay's whole game lasts longer than any round.
measure() {
  local args=(--fullscreen --replay "$root/data/replays/full-game.keys")
  [ "$1" = on ] && args+=(--ghost)
  "$game" "${args[@]}" 2>"$work/game.log" &
  game_pid=$!
  sleep 12
  local c0 t0 c1 t1
  c0=$(cpu_ns "$game_pid") t0=$(date +%s%N)
  sleep "$seconds"
  c1=$(cpu_ns "$game_pid") t1=$(date +%s%N)
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  awk -v c=$((c1 - c0)) -v ns=$((t1 - t0)) -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%.3f %s\n", 100 * c / ns, load }'
}

median() { cut -d' ' -f1 "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

summary() {
  printf "  ghost %-4s min %6.3f%%  median %6.3f%%   load %s\n" "$2" \
    "$(cut -d' ' -f1 "$1" | sort -n | head -n1)" "$(median "$1")" "$(cut -d' ' -f2 "$1" | tr '\n' ' ')"
}

start_xvfb "$work" -screen 0 "${screen}x24"
: >"$work/off"
: >"$work/on"
for _ in $(seq "$rounds"); do
  for ghost in off on; do measure "$ghost" >>"$work/$ghost"; done
done
echo "the whole game's replay, full screen at $screen, $seconds s a round, $rounds rounds, % of a core"
summary "$work/off" off
summary "$work/on" on
awk -v off="$(median "$work/off")" -v on="$(median "$work/on")" \
  'BEGIN { printf "  on / off: %.3f\n", on / off }'

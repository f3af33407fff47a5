#!/usr/bin/env bash
# Processor share of a core of the bare present loop (the game's event wait) through each path on
# Mesa's software OpenGL: the renderer (gpu, the only path before the processor's scaler) and
# the processor's scaler (cpu), in sharp and in integer scaling, full screen on a virtual display
# of each size. The four run one after the other, five rounds of them, so that a change of the
# machine's load reaches all four alike; each prints the minimum and the median of its rounds,
# the X server's share over the same seconds (which the shared-memory picture hands some work
# to), and the load average at the end of each round.
# usage: bench/present_loop/paths.sh BUILD_DIR [SECONDS] [WIDTHxHEIGHT...]
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-10}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1366x768 1920x1080)
rounds=5
loop="$build/bench/present_loop/skyframe-bench-present-loop"
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
hz=$(getconf CLK_TCK)
configs=("sharp gpu" "sharp cpu" "integer gpu" "integer cpu")

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One round of one configuration: "LOOP% X% LOAD" on standard output.
measure() {
  local scale=$1 path=$2 args=(wait "$seconds")
  [ "$scale" = integer ] && args+=(integer)
  args+=("$path")
  local x0 t0 x1 t1
  x0=$(cpu_ticks "$xvfb_pid") t0=$(date +%s%N)
  "$loop" "${args[@]}" >"$work/out"
  x1=$(cpu_ticks "$xvfb_pid") t1=$(date +%s%N)
  local share
  share=$(sed -n 's/.*= \([0-9.]*\)% of a core.*/\1/p' "$work/out")
  [ -n "$share" ] || { cat "$work/out" >&2; exit 1; }
  awk -v s="$share" -v c=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    'BEGIN { printf "%s %.2f %s\n", s, 100 * c / hz / (ns / 1e9), load }'
}

# The loop's min and median, the X server's median, and the loads in the order measured.
summary() {
  local loop x
  loop=$(cut -d' ' -f1 "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }')
  x=$(cut -d' ' -f2 "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  printf "  %-12s min %5.2f%%  median %5.2f%%   X server median %5.2f%%   load %s\n" "$2" \
    ${loop% *} ${loop#* } "$x" "$(cut -d' ' -f3 "$1" | tr '\n' ' ')"
}

echo "present loop, software OpenGL, $seconds s a round, $rounds rounds, % of a core"
for screen in "${sizes[@]}"; do
  start_xvfb "$work" -screen 0 "${screen}x24"
  for c in "${configs[@]}"; do : >"$work/${c// /-}"; done
  for _ in $(seq "$rounds"); do
    for c in "${configs[@]}"; do
      # shellcheck disable=SC2086
      measure $c >>"$work/${c// /-}"
    done
  done
  echo "$screen:"
  for c in "${configs[@]}"; do summary "$work/${c// /-}" "$c"; done
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done

#!/usr/bin/env bash
# The picture on screens of four sizes, each on its own virtual display. Sharp (the default):
# the replay viewer's full-screen picture of a frame of play fills the screen's height, centred,
# and every pixel is the nearest-neighbour enlargement of the headless simulator's frame of the
# same tick, except on the seams between two of its pixels; after Alt+Enter and a resize the
# window's picture is the same. The display's OpenGL is Mesa's software one, on which the game
# scales on the processor: the renderer's picture of the same frame (--render gpu) is the
# processor's pixel for pixel, on every screen and in the 1000x700 window alike. Integer
# (--scale integer, the game itself): the largest whole multiple, centred, in even blocks, full
# screen, after Alt+Enter and after a resize.
# sharp_scaling.sh SKYFRAME SKYFRAME_SIM DATA_DIR [SCREENSHOT.png]: the last argument keeps the
# 1366x768 screenshot.
set -euo pipefail
game=$(realpath "$1") sim=$(realpath "$2") data=$(realpath "$3") keep=${4:-}
check=$(dirname "$(realpath "$0")")/check_scaled.py
same=$(dirname "$(realpath "$0")")/same_pictures.py
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert python3
fail() { echo "scaling: $*" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER
keys=$data/../docs/sim-example.keys
[ -f "$keys" ] || keys=$(dirname "$0")/../../docs/sim-example.keys
ticks=200

"$sim" --data "$data" --input "$keys" --ticks "$ticks" --frame "$work/frame.png"
convert "$work/frame.png" -depth 8 "rgb:$work/frame.rgb"

# shot NAME [WINDOW]: the root window (or WINDOW) as raw RGB in $work/NAME.rgb; its size in
# $shot_w and $shot_h.
shot() {
  if [ -n "${2:-}" ]; then xwd -id "$2" -silent >"$work/$1.xwd"; else xwd -root -silent >"$work/$1.xwd"; fi
  read -r shot_w shot_h <<<"$(convert "xwd:$work/$1.xwd" -format '%w %h' info:)"
  convert "xwd:$work/$1.xwd" -depth 8 "rgb:$work/$1.rgb"
}
# to_window WINDOW: Alt+Enter, and back once the window is narrower than the screen.
to_window() {
  x_do alt+enter "$1" key --window "$1" alt+Return
  for _ in $(seq 100); do
    [ "$(xwininfo -id "$1" | awk '/Width:/ { print $2 }')" -lt "${screen%x*}" ] && return
    sleep 0.05
  done
  fail "Alt+Enter did not leave full screen"
}
# resize WINDOW W H: moves the window to the corner, so that all of it is on the screen, and
# gives it W x H; returns once the window says it has that size.
resize() {
  x_do move "$1" windowmove "$1" 0 0
  x_do resize "$1" windowsize "$1" "$2" "$3"
  for _ in $(seq 100); do
    xwininfo -id "$1" | grep -q "Width: $2\$" && xwininfo -id "$1" | grep -q "Height: $3\$" && return
    sleep 0.05
  done
  fail "the window did not take $2x$3"
}
# settled NAME [WINDOW]: a shot once two in a row 0.2 s apart are the same (the window has
# drawn its new size).
settled() {
  shot "$1" "${2:-}"
  for _ in $(seq 50); do
    sleep 0.2
    cp "$work/$1.rgb" "$work/previous.rgb"
    shot "$1" "${2:-}"
    cmp -s "$work/$1.rgb" "$work/previous.rgb" && return
  done
  fail "the picture did not settle"
}

# Both sizes of screen on which the picture is looked at in a window too.
windowed() { [ "$screen" = 1366x768 ] || [ "$screen" = 2560x1440 ]; }

# viewer gpu|cpu: the replay viewer's last frame drawn by that path, full screen in
# $work/full-PATH.rgb and, on the windowed sizes, in a 1000x700 window in $work/window-PATH.rgb.
viewer() {
  "$sim" --window --render "$1" --data "$data" --input "$keys" --ticks "$ticks" 2>"$work/err" &
  game_pid=$!
  window=$(game_window "$game_pid" skyframe-sim) || fail "$(cat "$work/err")"
  for _ in $(seq 400); do grep -q "press a key" "$work/err" && break; sleep 0.05; done
  grep -q "press a key" "$work/err" || fail "the viewer did not finish its run: $(cat "$work/err")"
  settled "full-$1"
  if windowed; then
    to_window "$window"
    resize "$window" 1000 700
    settled "window-$1" "$window"
  fi
  quit_with_key space "$window" "$game_pid"
  [ "$quit_status" = 0 ] || fail "the viewer ended with '$quit_status'"
  game_pid=
}

for screen in 1366x768 1280x800 1920x1080 2560x1440; do
  start_xvfb "$work" -screen 0 "${screen}x24" || fail "no virtual display at $screen"

  # Sharp, in the replay viewer: it holds the last frame of the run. The processor's picture
  # first, then the renderer's.
  screen_w=${screen%x*} screen_h=${screen#*x}
  viewer cpu
  python3 "$check" sharp "$work/full-cpu.rgb" "$screen_w" "$screen_h" "$work/frame.rgb" ||
    fail "sharp full screen at $screen"
  [ "$screen" = 1366x768 ] && [ -n "$keep" ] &&
    convert -size "$screen" -depth 8 "rgb:$work/full-cpu.rgb" "$keep"
  if windowed; then
    python3 "$check" sharp "$work/window-cpu.rgb" 1000 700 "$work/frame.rgb" ||
      fail "sharp in a resized window at $screen"
  fi
  viewer gpu
  python3 "$same" "$work/full-cpu.rgb" "$work/full-gpu.rgb" "$screen_w" "$screen_h" ||
    fail "the processor's picture is not the renderer's at $screen"
  if windowed; then
    python3 "$same" "$work/window-cpu.rgb" "$work/window-gpu.rgb" 1000 700 ||
      fail "the processor's picture is not the renderer's in the window at $screen"
  fi

  # Integer, in the game: paused, so that the frame stands still.
  "$game" --scale integer >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(game_window "$game_pid") || fail "$(cat "$work/game.log")"
  x_do focus "$window" windowfocus --sync "$window"
  x_do pause "$window" key --window "$window" p
  settled full
  python3 "$check" integer "$work/full.rgb" "$shot_w" "$shot_h" ||
    fail "integer full screen at $screen"
  if [ "$screen" = 1920x1080 ]; then
    to_window "$window"
    resize "$window" 1500 1000
    settled window "$window"
    python3 "$check" integer "$work/window.rgb" 1500 1000 || fail "integer in a resized window"
  fi
  quit_with_escape "$window" "$game_pid"
  [ "$quit_status" = 0 ] || fail "the game ended with '$quit_status': $(cat "$work/game.log")"
  game_pid=
  stop_xvfb
done
echo "scaling: passed"

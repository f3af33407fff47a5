#!/usr/bin/env bash
# The game keeps one window from its start to its exit: no second window named skyframe ever
# appears, not while the renderer is made, not when Alt+Enter leaves full screen and comes back.
# A sampler lists the display's windows every 20 ms for the whole run. Alt+Enter back to full
# screen covers the screen and a window comes back where it was, with the window manager given
# as the second argument and without one.
# Usage: one_window.sh SKYFRAME [WINDOW_MANAGER]
set -euo pipefail

game=$(realpath "$1")
manager=${2:-}
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo xprop convert

fail() { echo "one window: $*" >&2; exit 1; }

# Larger than the window the game fits itself to, so that Alt+Enter changes the window's size.
start_xvfb "$work" -screen 0 1000x800x24 || fail "no virtual display"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER
if [ -n "$manager" ]; then
  "$manager" >"$work/manager.log" 2>&1 &
  manager_pid=$!
  # It has taken the screen once it names itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' ||
    fail "$manager did not start: $(cat "$work/manager.log")"
fi

# Every window named skyframe, one id a line, as often as the display answers.
sample() {
  while :; do
    # A window may go while it is listed, and xwininfo fail: the next look sees the rest.
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "skyframe":.*/\1/p' || true
    sleep 0.02
  done
}
sample >"$work/seen" &
sampler=$!
launch_game "$work/game.log" "$game" --fullscreen || fail "$(cat "$work/game.log")"

# The window's size and place on the screen: 640x480+180+160.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}
# Waits up to five seconds for the window's geometry to match the pattern given.
await_geometry() {
  for _ in $(seq 100); do [[ "$(geometry)" == $1 ]] && return 0; sleep 0.05; done
  fail "the window is $(geometry), not $1, after $2${manager:+ under $manager}"
}
alt_enter() { x_do Alt+Enter "$window" key --window "$window" alt+Return || exit 1; }

await_geometry "1000x800+0+0" "the start in full screen"
x_do focus "$window" windowfocus --sync "$window" || exit 1
alt_enter
await_geometry "640x480+*" "Alt+Enter to a window"
# Where a window manager has put it once it stays there for a while.
windowed=$(geometry)
for _ in $(seq 50); do
  sleep 0.1
  [ "$(geometry)" = "$windowed" ] && break
  windowed=$(geometry)
done
# Back to full screen the window covers the screen again, also with no window manager to make
# it: the picture laid out for the screen is all in the window, not in its top-left corner.
alt_enter
await_geometry "1000x800+0+0" "Alt+Enter back to full screen"
alt_enter
await_geometry "$windowed" "Alt+Enter to a window again"
alt_enter
await_geometry "1000x800+0+0" "Alt+Enter to full screen again"
quit_with_escape "$window" "$game_pid"
[ "${quit_status:-}" = 0 ] || fail "exit value '${quit_status:-}' after Escape: $(cat "$work/game.log")"
game_pid=
grep -qx 'fullscreen = true' "$work/config/skyframe/settings.ini" ||
  fail "the last Alt+Enter was not seen: $(cat "$work/config/skyframe/settings.ini")"
kill "$sampler"
wait "$sampler" 2>/dev/null || true
[ -z "$manager" ] || { kill "$manager_pid"; wait "$manager_pid" 2>/dev/null || true; }

ids=$(sort -u "$work/seen")
[ "$ids" = "$window" ] || fail "windows named skyframe seen: $(echo $ids); the game's is $window"
echo "one window: $window from start to exit${manager:+ under $manager}, $(wc -l <"$work/seen") samples"

#!/usr/bin/env bash
# The game keeps one window from its start to its exit: no second window named skyframe ever
# appears, not while the renderer is made, not when Alt+Enter leaves full screen and comes back.
# A sampler lists the display's windows every 20 ms for the whole run.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert

fail() { echo "one window: $*" >&2; exit 1; }

# Larger than the window the game fits itself to, so that Alt+Enter changes the window's size.
start_xvfb "$work" -screen 0 1000x800x24 || fail "no virtual display"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER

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
"$game" --fullscreen >"$work/game.log" 2>&1 &
game_pid=$!

size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# Waits up to five seconds for the window to have the size given.
await_size() {
  for _ in $(seq 100); do [ "$(size)" = "$1" ] && return 0; sleep 0.05; done
  fail "the window is $(size), not $1, after $2"
}

window=$(game_window "$game_pid") || fail "$(cat "$work/game.log")"
await_size 1000x800 "the start in full screen"
x_do focus "$window" windowfocus --sync "$window" || exit 1
x_do Alt+Enter "$window" key --window "$window" alt+Return || exit 1
await_size 640x480 "Alt+Enter to a window"
# Without a window manager nothing makes the window cover the screen again; the settings the
# game keeps on exit say it went back to full screen.
x_do Alt+Enter "$window" key --window "$window" alt+Return || exit 1
quit_with_escape "$window" "$game_pid"
[ "${quit_status:-}" = 0 ] || fail "exit value '${quit_status:-}' after Escape: $(cat "$work/game.log")"
game_pid=
grep -qx 'fullscreen = true' "$work/config/skyframe/settings.ini" ||
  fail "the second Alt+Enter was not seen: $(cat "$work/config/skyframe/settings.ini")"
kill "$sampler"
wait "$sampler" 2>/dev/null || true

ids=$(sort -u "$work/seen")
[ "$ids" = "$window" ] || fail "windows named skyframe seen: $(echo $ids); the game's is $window"
echo "one window: $window from start to exit, $(wc -l <"$work/seen") samples"

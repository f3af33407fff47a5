#!/usr/bin/env bash
# The real game as a player meets it, on a virtual X display with no sound device at all: it
# says once that it plays silently and goes on; its window is named and classed skyframe; P and
# a lost focus pause it (the frame stands still under the PAUSED plate) and only P resumes; a
# 5 ms tap of Space starts a game; M, --window and --volume are kept in settings.ini, and a
# broken settings file is said, ignored and written anew. Without data it says where it looked.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo xprop xlogo cmp convert

fail() { echo "comforts: $*" >&2; exit 1; }
start_xvfb "$work" || fail "no virtual display"
export SDL_AUDIODRIVER=no-such-driver # as on a machine without a sound device
export XDG_CONFIG_HOME="$work/config" # never the settings of whoever runs the tests
unset SDL_VIDEODRIVER
settings=$work/config/skyframe/settings.ini
cd "$work"

# Half data (no sound folder) counts as none: one line, exit 1, before any window.
mkdir -p half/bmp half/stage
set +e
env -u DISPLAY "$game" --data "$work/half" >out.txt 2>err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "without data: exit value $status"
[ "$(cat err.txt)" = "skyframe: no game data in $work/half: it has no sound folder" ] ||
  fail "without data it said: $(cat err.txt)"

frame() { xwd -id "$window" -silent >"$1"; }
# Red, green and blue of one pixel of a captured frame, 0 to 255 each.
pixel() { convert "xwd:$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:; }
brightness() { convert "xwd:$1" -format "%[fx:mean]" info:; }
# Two frames 0.4 s apart: "still" when they are the same (the title moves all the time).
motion() {
  frame "$work/m1.xwd"; sleep 0.4; frame "$work/m2.xwd"
  cmp -s "$work/m1.xwd" "$work/m2.xwd" && echo still || echo moving
}
# "moving" once two frames differ, within two seconds on a loaded machine; else what stands.
moves() {
  for _ in 1 2 3 4 5; do [ "$(motion)" = moving ] && { echo moving; return; }; done
  plate_shown "$work/m2.xwd" && echo "still, under the PAUSED plate" || echo still
}
# The plate: a white rim at (121, 218), black inside it at (125, 222) on the 640x480 window.
plate_shown() {
  [ "$(pixel "$1" 121 218)" = "255,255,255" ] && [ "$(pixel "$1" 125 222)" = "0,0,0" ]
}
# Waits up to five seconds for the PAUSED plate to show; fails when it does not.
await_plate() {
  for _ in $(seq 50); do frame "$work/p.xwd"; plate_shown "$work/p.xwd" && return 0; sleep 0.1; done
  return 1
}

launch_game game.log "$game" --window --volume 40 || fail "$(cat game.log)"
xprop -id "$window" WM_CLASS | grep -q '= "skyframe", "skyframe"$' ||
  fail "class: $(xprop -id "$window" WM_CLASS)"
x_do focus "$window" windowfocus --sync "$window" || exit 1
sleep 0.5
state=$(moves)
[ "$state" = moving ] || fail "the title does not move ($state)"

x_do P "$window" key --window "$window" p
await_plate || fail "no PAUSED plate after P"
[ "$(motion)" = still ] || fail "P did not pause"
x_do P "$window" key --window "$window" p
sleep 0.2
[ "$(moves)" = moving ] || fail "P did not resume"

xlogo -geometry 100x100+0+0 &
logo=$!
logo_window=$(timeout 5 xdotool search --sync --onlyvisible --class '^xlogo$' | head -n 1) ||
  fail "no xlogo window"
timeout 5 xdotool windowfocus --sync "$logo_window"
await_plate || fail "no PAUSED plate after a lost focus"
[ "$(motion)" = still ] || fail "a lost focus did not pause"
x_do focus "$window" windowfocus --sync "$window"
sleep 0.2
[ "$(motion)" = still ] || fail "the focus coming back resumed without P"
plate_shown "$work/m2.xwd" || fail "no PAUSED plate after a lost focus"
kill "$logo"
x_do P "$window" key --window "$window" p
sleep 0.2
[ "$(moves)" = moving ] || fail "P did not resume after a lost focus"

# A 5 ms tap of Space, between two ticks: the title gives way to the bright stage intro.
title=$(brightness "$work/m2.xwd")
# One xdotool for both, so that nothing but the 5 ms lies between them.
x_do "a tap of Space" "$window" keydown --window "$window" space sleep 0.005 keyup --window "$window" space
brighter() { awk -v t="$title" -v n="$(brightness now.xwd)" 'BEGIN { exit !(n > t + 0.25) }'; }
for _ in $(seq 50); do frame now.xwd; brighter && break; sleep 0.1; done
brighter ||
  fail "a quick tap of Space did not start a game (brightness $title, then $(brightness now.xwd))"

x_do M "$window" key --window "$window" m
x_do P "$window" key --window "$window" p # Escape still quits at once while paused
sleep 0.2
quit_with_escape "$window" "$game_pid"
[ -n "$quit_status" ] || fail "still running $QUIT_SECONDS s after Escape"
game_pid=
[ "$quit_status" -eq 0 ] || fail "exit value $quit_status: $(cat game.log)"
grep -q '^skyframe: no sound device (.*); playing without sound$' game.log ||
  fail "nothing said about the sound device: $(cat game.log)"
[ "$(wc -l <game.log)" -eq 1 ] || fail "more than one line on standard error: $(cat game.log)"
grep -qx 'fullscreen = false' "$settings" && grep -qx 'mute = true' "$settings" &&
  grep -qx 'volume = 40' "$settings" || fail "settings kept: $(cat "$settings")"

# A broken settings file: one line, the defaults, and the file written anew on exit.
printf 'volume = loud\n' >"$settings"
launch_game game.log "$game" || fail "$(cat game.log)"
x_do focus "$window" windowfocus --sync "$window" || exit 1
sleep 0.3
quit_with_escape "$window" "$game_pid"
game_pid=
[ "$quit_status" = 0 ] || fail "exit value $quit_status after a broken settings file"
grep -qx "skyframe: $settings: line 1: 'loud' is not a value for volume; the file is ignored and written anew on exit" game.log ||
  fail "about the broken file it said: $(cat game.log)"
grep -qx 'volume = 100' "$settings" || fail "the file was not written anew: $(cat "$settings")"
echo "comforts: passed"

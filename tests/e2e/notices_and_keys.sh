#!/usr/bin/env bash
# The player's own keys and the notices, in the real game on a virtual X display: a settings
# file that binds fire to Z and names a key nobody knows gets one line about that name, and
# --keys prints the bindings; in play M shows SOUND OFF (then SOUND ON) at the top of the
# picture, and the notice goes again by itself; Z starts a game where Space no longer does.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert

fail() { echo "notices: $*" >&2; exit 1; }
start_xvfb "$work" || fail "no virtual display"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER
settings=$work/config/skyframe/settings.ini
mkdir -p "$(dirname "$settings")"
printf 'fullscreen = false\nkeys.fire = Z\nkeys.mute = M, Sprocket\n' >"$settings"
cd "$work"

"$game" --keys >keys.txt 2>keys.err
grep -qx 'fire:       Z' keys.txt || fail "--keys printed: $(cat keys.txt)"
grep -qx 'mute:       M' keys.txt || fail "--keys printed: $(cat keys.txt)"
[ "$(cat keys.err)" = "skyframe: keys.mute: no key is named 'Sprocket'; mute keeps M" ] ||
  fail "about the unknown key it said: $(cat keys.err)"

"$game" >game.log 2>&1 &
game_pid=$!
window=$(game_window "$game_pid") || fail "$(cat game.log)"
x_do focus "$window" windowfocus --sync "$window"

frame() { xwd -id "$window" -silent >"$1"; }
pixel() { convert "xwd:$1" -format "%[fx:int(255*p{$2,$3}.r+.5)],%[fx:int(255*p{$2,$3}.g+.5)],%[fx:int(255*p{$2,$3}.b+.5)]" info:; }
brightness() { convert "xwd:$1" -format "%[fx:mean]" info:; }
# The notice's plate, centred at the top of the 640x480 window: its white rim at (320, 15),
# black inside at (320, 18). Its left rim is at x = 223 for SOUND OFF (9 letters), 232 for
# SOUND ON (8).
notice_shown() {
  [ "$(pixel "$1" 320 15)" = "255,255,255" ] && [ "$(pixel "$1" 320 18)" = "0,0,0" ]
}
# wait_for shown|gone: until the notice is so, within ten seconds.
wait_for() {
  for _ in $(seq 100); do
    frame now.xwd
    if notice_shown now.xwd; then [ "$1" = shown ] && return; else [ "$1" = gone ] && return; fi
    sleep 0.1
  done
  fail "the notice was not $1 within ten seconds"
}

frame title.xwd
notice_shown title.xwd && fail "a notice before anything happened"
x_do mute "$window" key --window "$window" m
wait_for shown
[ "$(pixel now.xwd 223 32)" = "255,255,255" ] || fail "the notice is not SOUND OFF"
wait_for gone
x_do mute "$window" key --window "$window" m
wait_for shown
[ "$(pixel now.xwd 232 32)" = "255,255,255" ] || fail "the notice is not SOUND ON"
wait_for gone

# Space is no longer fire: the title stays; Z starts a game (the bright stage intro).
title=$(brightness now.xwd)
x_do space "$window" key --window "$window" space
sleep 1
frame now.xwd
awk -v t="$title" -v n="$(brightness now.xwd)" 'BEGIN { exit !(n < t + 0.25) }' ||
  fail "Space started a game although fire is Z"
x_do z "$window" key --window "$window" z
for _ in $(seq 50); do
  frame now.xwd
  awk -v t="$title" -v n="$(brightness now.xwd)" 'BEGIN { exit !(n > t + 0.25) }' && break
  sleep 0.1
done
awk -v t="$title" -v n="$(brightness now.xwd)" 'BEGIN { exit !(n > t + 0.25) }' ||
  fail "Z did not start a game"
quit_with_escape "$window" "$game_pid"
[ "$quit_status" = 0 ] || fail "exit value '$quit_status': $(cat game.log)"
game_pid=
grep -qx 'keys.fire = Z' "$settings" && grep -qx 'keys.mute = M, Sprocket' "$settings" ||
  fail "the keys were not kept: $(cat "$settings")"
echo "notices: passed"

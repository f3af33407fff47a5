#!/usr/bin/env bash
# The palette the player chose is the one the screen shows, whoever scales the picture: the
# title's logo in the design's light golds with --palette design, none of them with --palette
# safe (which shows those indices as greys), by the processor and by the renderer alike; and
# the choice is kept in settings.ini for the next start.
# Usage: palette_shown.sh SKYFRAME
set -euo pipefail
game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert python3
fail() { echo "palette: $*" >&2; exit 1; }

start_xvfb "$work" || fail "no virtual display"
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
unset SDL_VIDEODRIVER

# light_golds: how many pixels of the screen show one of the design's four light golds.
light_golds() {
  xwd -root -silent | convert xwd:- -depth 8 "rgb:$work/shot.rgb"
  python3 - "$work/shot.rgb" <<'PY'
import sys
golds = {bytes(c) for c in ((236, 178, 32), (252, 210, 64), (255, 234, 128), (255, 248, 200))}
p = open(sys.argv[1], "rb").read()
print(sum(p[i:i + 3] in golds for i in range(0, len(p), 3)))
PY
}

for render in cpu gpu; do
  for palette in design safe; do
    launch_game "$work/game.log" "$game" --fullscreen --render "$render" --palette "$palette" ||
      fail "$(cat "$work/game.log")"
    golds=$(light_golds)
    if [ "$palette" = design ]; then
      [ "$golds" -gt 0 ] || fail "the design's title shows no light gold ($render)"
    else
      [ "$golds" = 0 ] || fail "the safe palette shows $golds pixels of the design's golds ($render)"
    fi
    quit_with_escape "$window" "$game_pid"
    [ "$quit_status" = 0 ] || fail "the game ended with '$quit_status': $(cat "$work/game.log")"
    game_pid=
    kept=1
    if grep -q "^palette = safe$" "$work/config/skyframe/settings.ini"; then kept=0; fi
    if [ "$palette" = safe ] && [ $kept != 0 ]; then fail "settings.ini did not keep the palette"; fi
    if [ "$palette" = design ] && [ $kept = 0 ]; then fail "settings.ini kept a palette of design"; fi
  done
done
echo "palette: passed"

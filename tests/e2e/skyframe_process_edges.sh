#!/usr/bin/env bash
# The real game where what surrounds its process is odd, on a virtual X display:
# - standard error closed (skyframe 2>&-) on a machine without a sound device: the line saying
#   so must not be written into the X connection, which would take descriptor 2; the window
#   comes and SIGTERM ends the game;
# - SIGTERM, SIGINT and SIGHUP (a closed terminal) each end it with its settings saved;
# - a FIFO in place of settings.ini, or of gamecontrollerdb.txt beside it: one line, the window
#   all the same, and the FIFO left.
set -euo pipefail

game=$(realpath "$1")
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert

fail() { echo "process edges: $*" >&2; exit 1; }
start_xvfb "$work" || fail "no virtual display"
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" # never the settings of whoever runs the tests
unset SDL_VIDEODRIVER
settings=$work/config/skyframe/settings.ini
cd "$work"

# wait_for_end: waits up to five seconds for the game to end; sets status (empty: still running).
wait_for_end() {
  status=
  for _ in $(seq $((QUIT_SECONDS * 20))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      set +e; wait "$game_pid"; status=$?; set -e
      game_pid=
      return
    fi
    sleep 0.05
  done
}
# drawn: waits for the game's first frame in its window.
drawn() {
  window=$(game_window "$game_pid") || fail "no frame in a window ($1): $(cat game.log 2>/dev/null)"
}

# 1. Standard error closed, and a line to write on it.
SDL_AUDIODRIVER=no-such-driver "$game" --window >/dev/null 2>&- &
game_pid=$!
drawn "standard error closed"
kill -s TERM "$game_pid"
wait_for_end
[ -n "$status" ] || fail "still running $QUIT_SECONDS s after SIGTERM with standard error closed"
[ "$status" -eq 0 ] || fail "exit value $status with standard error closed"
echo "process edges: with standard error closed the game plays and ends"

# 2. Each signal that asks the game to end saves its settings.
volume=10
for signal in TERM INT HUP; do
  volume=$((volume + 1))
    # A background job of a script starts with SIGINT ignored; a terminal's game would not.
  env --default-signal=INT "$game" --window --volume "$volume" >game.log 2>&1 &
  game_pid=$!
  drawn "SIG$signal"
  kill -s "$signal" "$game_pid"
  wait_for_end
  [ -n "$status" ] || fail "still running $QUIT_SECONDS s after SIG$signal"
  [ "$status" -eq 0 ] || fail "exit value $status after SIG$signal: $(cat game.log)"
  grep -qx "volume = $volume" "$settings" ||
    fail "SIG$signal did not save the settings: $(cat "$settings")"
  echo "process edges: SIG$signal ends the game with its settings saved"
done

# 3. A FIFO where the settings or the pad mappings should be (the mappings' once held the game
# up for ever before its window).
mappings=$work/config/skyframe/gamecontrollerdb.txt
for fifo in "$settings" "$mappings"; do
  rm -f "$settings" "$mappings"
  mkfifo "$fifo"
  "$game" --window >game.log 2>&1 &
  game_pid=$!
  drawn "a FIFO as $fifo"
  quit_with_escape "$window" "$game_pid"
  [ -n "$quit_status" ] || fail "still running $QUIT_SECONDS s after Escape"
  game_pid=
  [ "$quit_status" -eq 0 ] || fail "exit value $quit_status with a FIFO as $fifo"
  if [ "$fifo" = "$settings" ]; then
    said="$settings: not a regular file; the settings are neither read nor kept"
  else
    said="$mappings: is a FIFO, not a regular file; the pad mappings in it are not read"
  fi
  [ "$(cat game.log)" = "skyframe: $said" ] || fail "about the FIFO it said: $(cat game.log)"
  [ -p "$fifo" ] || fail "the FIFO was replaced"
done
echo "process edges: passed"

# Sourced by the scripts and tests that run the real game on a virtual X display. Sourcing it
# makes a scratch folder, $work; on exit the game ($game_pid) is killed, Xvfb ($xvfb_pid) is
# stopped and the folder is removed.
work=$(mktemp -d)
xvfb_pid=
game_pid=
end_session() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

# need_programs NAME...: fails, naming the first one missing, unless every program is on PATH.
need_programs() {
  for program in "$@"; do
    command -v "$program" >/dev/null ||
      { echo "$program is missing (scripts/install-deps --dev)" >&2; return 1; }
  done
}

# start_xvfb WORK [XVFB_OPTION...]: starts Xvfb at 640x480x24 on a display it picks itself
# (-displayfd, so runs side by side never race for a number), logs into WORK/xvfb.log, sets
# xvfb_pid and exports DISPLAY.
start_xvfb() {
  local work=$1
  shift
  exec 3> >(cat >"$work/display")
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
}

# quit_with_escape WINDOW PID: presses Escape in the window and waits up to 2 s for the game
# (a child of this shell) to end. Sets quit_status to its exit value, empty when it still runs.
quit_with_escape() {
  xdotool key --window "$1" Escape
  quit_status=
  for _ in $(seq 40); do
    if ! kill -0 "$2" 2>/dev/null; then
      set +e
      wait "$2"
      quit_status=$?
      set -e
      return 0
    fi
    sleep 0.05
  done
}

# drawn_window NAME BEFORE PID: the id of the window named NAME once the game (PID) has drawn its
# first frame, within ten seconds: the screen no longer shows BEFORE, an xwd of the root window
# taken before the game started. SDL may replace the window it opened first with a new one while
# it makes its renderer, so a window found before the first frame can be gone a moment later.
drawn_window() {
  for _ in $(seq 200); do
    kill -0 "$3" 2>/dev/null || return 1
    xwd -root -silent >"$work/drawn.xwd"
    if ! cmp -s "$2" "$work/drawn.xwd"; then
      xdotool search --name "$1" | head -n 1
      return
    fi
    sleep 0.05
  done
  return 1
}

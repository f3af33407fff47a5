# Sourced by the scripts and tests that run the real game on a virtual X display. Sourcing it
# makes a scratch folder, $work; on exit the game ($game_pid) is killed, Xvfb ($xvfb_pid) is
# stopped and the folder is removed.
work=$(mktemp -d)
xvfb_pid=
game_pid=
end_session() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
  stop_xvfb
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

# start_xvfb WORK [XVFB_OPTION...]: starts Xvfb at 640x480x24 (or the -screen option given) on
# a display it picks itself (-displayfd, so runs side by side never race for a number), logs
# into WORK/xvfb.log, sets xvfb_pid and exports DISPLAY. A loaded machine gets 20 seconds.
# -noreset: an X server resets itself whenever its last client leaves, and a client that
# connects during the reset fails at once ("no display to open a window on"); the tests' own
# xwd and xdotool calls come and go all the time, and the game itself opens its connections one
# after the other.
start_xvfb() {
  local work=$1
  shift
  local screen=(-screen 0 640x480x24)
  [[ " $* " == *" -screen "* ]] && screen=()
  rm -f "$work/display"
  exec 3> >(cat >"$work/display")
  Xvfb -displayfd 3 "${screen[@]}" -noreset -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
}

# stop_xvfb [SIGNAL]: stops the X server start_xvfb started (with SIGTERM unless told), waits
# for it and clears xvfb_pid. A server that could not clean up after itself (SIGKILL) leaves its
# display's lock and socket in /tmp, whatever TMPDIR says: they go too while the lock is still
# its own.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill -s "${1:-TERM}" "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  local display=${DISPLAY#:}
  if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$display-lock")" = "$xvfb_pid" ]; then
    rm -f "/tmp/.X11-unix/X$display" "/tmp/.X$display-lock"
  fi
  xvfb_pid=
}

# What became of the X server this script started, for a failure's line: "" while it answers.
x_server_state() {
  [ -n "$xvfb_pid" ] || return 0
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo " (the X server $DISPLAY has ended: $(tail -n 1 "$work/xvfb.log" 2>/dev/null))"
  elif ! xwininfo -root >/dev/null 2>&1; then
    echo " (the X server $DISPLAY does not answer)"
  fi
}

# x_do STEP WINDOW XDOTOOL_ARGUMENT...: xdotool on the game's window. A failure is one line on
# standard error that names the step and the window, never a raw Xlib error, and returns 1.
x_do() {
  local step=$1 window=$2 err
  shift 2
  if ! err=$(xwininfo -id "$window" 2>&1 >/dev/null); then
    case $err in
      *BadWindow* | *'No such window'*) err="no such window" ;;
      *) err="xwininfo: $(printf '%s' "$err" | head -n 1)" ;;
    esac
    echo "e2e: $step to window $window failed: $err$(x_server_state)" >&2
    return 1
  fi
  if ! err=$(xdotool "$@" 2>&1 >/dev/null); then
    case $err in
      *BadWindow*) err="no such window" ;;
      '') err="xdotool $1 failed" ;;
      *) err=$(printf '%s' "$err" | head -n 1) ;;
    esac
    echo "e2e: $step to window $window failed: $err" >&2
    return 1
  fi
}

# game_window PID [NAME]: the id of the window of process PID (its _NET_WM_PID), named NAME
# (skyframe unless given), once it shows a frame of the game: the same window for half a second
# and a picture of more than a few colours (a window that is mapped but not drawn yet shows one
# colour, or the root's two). Waits up to 20 seconds; fails with one line when the process ends
# first or no such window comes.
game_window() {
  local pid=$1 name=${2:-skyframe} id last= stable_since=0 now colours
  for _ in $(seq 400); do
    kill -0 "$pid" 2>/dev/null ||
      { echo "e2e: process $pid ended before its window $name showed a frame$(x_server_state)" >&2
        return 1; }
    id=$(xdotool search --all --pid "$pid" --name "^$name\$" 2>/dev/null | head -n 1 || true)
    now=$(date +%s%N)
    if [ -z "$id" ] || [ "$id" != "$last" ]; then
      last=$id stable_since=$now
    elif [ $(( (now - stable_since) / 1000000 )) -ge 500 ]; then
      colours=$(xwd -id "$id" -silent 2>/dev/null | convert xwd:- -format '%k' info: 2>/dev/null ||
                echo 0)
      if [ "${colours:-0}" -gt 8 ]; then
        printf '0x%x\n' "$id"
        return 0
      fi
    fi
    sleep 0.05
  done
  echo "e2e: no window $name of process $pid showed a frame within 20 seconds" >&2
  return 1
}

# launch_game LOG COMMAND...: starts the game (a child of this shell, its output in LOG) and waits
# for its window as game_window does; sets game_pid and window.
launch_game() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  game_pid=$!
  window=$(game_window "$game_pid")
}

# quit_with_key KEY WINDOW PID: presses KEY in the window and waits up to QUIT_SECONDS for the
# game (a child of this shell) to end: it ends at once, and the bound is only for a machine
# loaded many times over. Sets quit_status to its exit value, empty when it still runs.
QUIT_SECONDS=30
quit_with_key() {
  quit_status=
  x_do "$1" "$2" key --window "$2" "$1" || return 0
  for _ in $(seq $((QUIT_SECONDS * 20))); do
    if ! kill -0 "$3" 2>/dev/null; then
      set +e
      wait "$3"
      quit_status=$?
      set -e
      return 0
    fi
    sleep 0.05
  done
}

# quit_with_escape WINDOW PID: quit_with_key Escape.
quit_with_escape() { quit_with_key Escape "$@"; }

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

# start_xvfb WORK [XVFB_OPTION...]: starts Xvfb at 640x480x24 (or the -screen option given),
# logs into WORK/xvfb.log, sets xvfb_pid and exports DISPLAY. A loaded machine gets 20 seconds.
# An X server started on a display number in use, even one that then gives up, takes that
# display's socket from the server there, and its clients fail to connect; Xvfb's own search for
# a free number (-displayfd alone) tries every number in use from 0 up. So each run takes a
# number of its own: one no server holds, claimed with a lock that the shell and its children
# keep to the end (flock, so that a killed run frees it), between 2000 and 7999, far from the
# numbers other programs search (from 0 up, or from 99 up for xvfb-run).
xvfb_lock_fd=
start_xvfb() {
  local work=$1
  shift
  local screen=(-screen 0 640x480x24) n
  [[ " $* " == *" -screen "* ]] && screen=()
  for n in $(seq $((2000 + $$ % 6000)) 7999) $(seq 2000 7999); do
    claim_display "$n" || continue
    rm -f "$work/display"
    exec 3> >(cat >"$work/display")
    Xvfb ":$n" -displayfd 3 "${screen[@]}" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 200); do
      [ -s "$work/display" ] && { export DISPLAY=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    # A server of another system (a container beside this one) may hold the number unseen.
    grep -q "already running\|already active" "$work/xvfb.log" || break
  done
  echo "Xvfb did not start: $(cat "$work/xvfb.log" 2>/dev/null)" >&2
  return 1
}

# claim_display N: takes display number N when no server has it (no live lock file, no socket of
# that name), holding the lock in xvfb_lock_fd; returns 1 when it is taken.
claim_display() {
  local n=$1 fd pid
  [ -z "$xvfb_lock_fd" ] || exec {xvfb_lock_fd}>&-
  xvfb_lock_fd=
  # The braces keep the shell's standard error: exec alone would send it to /dev/null for good.
  { exec {fd}>>"/tmp/.skyframe-xvfb-$n.lock"; } 2>/dev/null || return 1
  if flock -n "$fd"; then
    pid=$(tr -dc 0-9 2>/dev/null <"/tmp/.X$n-lock" || true)
    if { [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; } ||
       { [ -n "$pid" ] && [ ! -d "/proc/$pid" ]; }; then
      if ! grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then
        xvfb_lock_fd=$fd
        return 0
      fi
    fi
  fi
  exec {fd}>&-
  return 1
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
  if ! xwininfo -id "$window" >/dev/null 2>&1; then
    echo "e2e: $step to window $window failed: no such window" >&2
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

# quit_with_key KEY WINDOW PID: presses KEY in the window and waits up to 5 s for the game (a
# child of this shell) to end. Sets quit_status to its exit value, empty when it still runs.
quit_with_key() {
  quit_status=
  x_do "$1" "$2" key --window "$2" "$1" || return 0
  for _ in $(seq 100); do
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
